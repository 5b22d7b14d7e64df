#pragma once
// The pause menu of a level: resume, reset, back to the selector, skip, and the music and sound switches.
#include "game/menus/panel_base.h"

namespace game {

class PauseMenuController : public PanelBase {
 public:
  static bool shakeResetAndSkipButtons;  // set after the stuck box closes, cleared when a level starts
};

}  // namespace game
