#include "game/level/level_ui_controller.h"

namespace game {

void LevelUIController::InitUILevel() {}
void LevelUIController::ShowPauseAfterDelay() {}
void LevelUIController::EnableButtonPauseHandler() {}
void LevelUIController::DisableButtonPauseHandler() {}
void LevelUIController::HideTapToContinue() {}
void LevelUIController::ShakePauseButton() {}
void LevelUIController::ShakeHealthBar() {}
void LevelUIController::UpdateLivesofBoss() {}
void LevelUIController::ActiveHealthBar(bool) {}
void LevelUIController::SetTimerNumer(int) {}
bool LevelUIController::pauseButtonEnabled() const { return false; }

}  // namespace game
