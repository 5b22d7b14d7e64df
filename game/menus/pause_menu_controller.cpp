#include "game/menus/pause_menu_controller.h"

namespace game {

bool PauseMenuController::shakeResetAndSkipButtons = false;

}  // namespace game
