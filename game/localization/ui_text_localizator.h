#pragma once
// Translates the label it sits on: the label's text as placed in the scene is the key of the entry it shows.
// Labels translate themselves once when created; Localize again after a language change.
#include <string>

#include "engine/core/component.h"

namespace game {

class UITextLocalizator : public engine::Component {
 public:
  std::string oldText;  // the key, as the scene placed it

  void Awake() override;
  void Localize();
};

}  // namespace game
