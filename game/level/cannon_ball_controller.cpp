#include "game/level/cannon_ball_controller.h"

namespace game {

int CannonBallController::order = 0;

}  // namespace game
