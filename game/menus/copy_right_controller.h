#pragma once
// The company line at the foot of the main menu: the current year and the line, filled in before the first frame.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

class CopyRightController : public engine::Component {
 public:
  engine::Ref<engine::Text> _copyRightText;
  std::string companyLine = "Grumblenook team";

  void Start() override;
  // "© <year> <line>", the year from the local calendar.
  static std::string CompanyLine(int year, const std::string& line);
};

}  // namespace game
