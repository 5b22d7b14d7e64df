#pragma once
// The start-up logo screen: shows the logo, then hands over to the main menu, or on a first launch straight to the
// first level. The logo's animation calls GoToMainMenu when it ends; in the debug mode it is called at once.
#include "engine/core/component.h"

namespace game {

class QuorvaneLogo : public engine::Component {
 public:
  void Awake() override;
  void GoToMainMenu();
  void PlayAnimation();

 private:
  bool handedOver_ = false;
};

}  // namespace game
