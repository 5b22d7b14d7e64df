#pragma once
// The start-up logo screen: shows the logo, then hands over to the main menu, or on a first launch straight to the
// first level. The logo's animation calls GoToMainMenu when it ends; in the debug mode it is called at once.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace game {

class QuorvaneLogo : public engine::Component {
 public:
  engine::Ref<engine::Image> logo;
  std::string animationState = "logo";  // the state of the logo's animator that shows it and ends the screen

  void Awake() override;
  void GoToMainMenu();
  void PlayAnimation();

 private:
  bool handedOver_ = false;
};

}  // namespace game
