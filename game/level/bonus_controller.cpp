/*
 * Destroys its own object as soon as it starts.
 */
#include "game/level/bonus_controller.h"

#include "engine/core/engine.h"

namespace game {

void BonusController::Start() {
  engine::Engine::Current().Destroy(&object());
}

}  // namespace game
