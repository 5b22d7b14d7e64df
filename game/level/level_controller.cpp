#include "game/level/level_controller.h"

namespace game {

engine::Ref<LevelController> LevelController::levelController;
int LevelController::secondsSpentOnLevel = 0;

void LevelController::Awake() {
  levelController = this;
  secondsSpentOnLevel = 0;
}

void LevelController::OnDestroy() {
  // Only clear it if it is still ours: another level's controller may have taken over.
  if (levelController.slotId() == slotId()) levelController = nullptr;
}

}  // namespace game
