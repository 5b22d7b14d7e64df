#include "game/menus/tutorial_hand_controller.h"

namespace game {

void TutorialHandController::BrickOfEliminatorHandExposed() {}

}  // namespace game
