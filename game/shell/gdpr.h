#pragma once
// The consent screen of a first launch: marks that it was shown in this run, and on OK stores the consent and goes
// to the logo screen. Its text, links and language button are drawn by the interface.
#include "engine/core/component.h"

namespace game {

class GDPR : public engine::Component {
 public:
  static bool gdprWasShown;  // the consent screen has started in this run

  void Start() override;
  void OkPressedHandler();
};

}  // namespace game
