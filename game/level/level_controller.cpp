#include "game/level/level_controller.h"

#include "game/level/cannon_controller.h"
#include "game/level/level_ui_controller.h"

namespace game {

engine::Ref<LevelController> LevelController::levelController;
int LevelController::secondsSpentOnLevel = 0;
int LevelController::resetCounter = 0;

CannonController* LevelController::cannon() const { return _cannonScript.get(); }
LevelUIController* LevelController::levelUI() const { return _levelUIController.get(); }

void LevelController::Awake() {
  levelController = this;
  secondsSpentOnLevel = 0;
}

void LevelController::Start() {}
void LevelController::Update() {}

void LevelController::OnDestroy() {
  // Only clear it if it is still ours: another level's controller may have taken over.
  if (levelController.slotId() == slotId()) levelController = nullptr;
}

void LevelController::CollectEliminatorBomb(int) {}
void LevelController::SetLevelHasFire() {}
void LevelController::SetRainObject(engine::SceneObject*) {}
void LevelController::ShootFromHandTap(engine::Vec3, engine::Vec3) {}
void LevelController::ShakeSky() {}
void LevelController::ShakeBackground() {}
void LevelController::CheckForLevelStuck() {}
void LevelController::ResetLevelHandler() {}
void LevelController::ResetLevelHandlerFromWinScreen() {}
void LevelController::InstantPauseMenu() {}
void LevelController::DEBUG_LevelPassed() {}

}  // namespace game
