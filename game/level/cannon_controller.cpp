#include "game/level/cannon_controller.h"

namespace game {

void CannonController::ShootToPoint(engine::Vec3) {}
void CannonController::ButtonPressedMessage() {}
void CannonController::LevelPassed() {}
void CannonController::StopAnimationOfCannon() {}

}  // namespace game
