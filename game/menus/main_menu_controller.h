#pragma once
// The main menu screen. For now it marks the screen and plays the menu's music; its buttons grow around it.
#include "engine/core/component.h"

namespace game {

class MainMenuController : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
