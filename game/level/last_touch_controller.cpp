#include "game/level/last_touch_controller.h"

namespace game {

void LastTouchController::Init() {}
void LastTouchController::ChangePosition(float, float) {}

}  // namespace game
