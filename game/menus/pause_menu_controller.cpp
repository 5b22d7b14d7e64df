#include "game/menus/pause_menu_controller.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/level/level_controller.h"
#include "game/level/level_ui_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"

namespace game {

bool PauseMenuController::shakeResetAndSkipButtons = false;

namespace {

void Click() {
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
}

void SetShown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// A whole positive number and nothing else, or 0.
int PositiveNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

// The level being played, by its scene's name ("2-15", "E7"). The stored current level is not it when the level was
// started directly without the debug switch (only then does it become the current one); the store answers only for
// a scene not named like a level.
std::string LevelLabel(bool eliminator) {
  const std::string& scene = Scenes().activeSceneName();
  auto& store = Store();
  if (eliminator) {
    int number = scene.starts_with('E') ? PositiveNumber(std::string_view(scene).substr(1)) : 0;
    if (number == 0) number = store.GetInt(Constants::CURRENT_LEVEL_ELIMINATOR_KEY);
    return "- " + std::to_string(number) + " -";
  }
  const size_t dash = scene.find('-');
  if (dash != std::string::npos) {
    const int room = PositiveNumber(std::string_view(scene).substr(0, dash));
    const int level = PositiveNumber(std::string_view(scene).substr(dash + 1));
    if (room > 0 && level > 0) return std::to_string(room) + "-" + std::to_string(level);
  }
  return std::to_string(store.GetInt(Constants::CURRENT_ROOM)) + "-" +
         std::to_string(store.GetInt(Constants::CURRENT_LEVEL_KEY));
}

}  // namespace

void PauseMenuController::Start() {
  InitPanel();
  if (!LevelController::levelController) return;
  if (engine::Text* label = _numLevel.get())
    label->text = LevelLabel(LevelController::levelController->eliminatorLevel);
  MakeSkipPressable();
  if (InitGame* root = InitGame::Instance.get()) root->SetMusicAndSoundFromSettings();
  GameManager::ValidateMusicSoundButtons(musicButton.get(), soundButton.get());
  if (shakeResetAndSkipButtons) {
    if (engine::RectTransform* reset = resetButtonRest.get())
      engine::Tween::ShakeRotation(&reset->object(), 7, 1.2f).Name("shakePlusTween").Loop().IgnoreTimeScale();
  }
}

void PauseMenuController::MakeSkipPressable() {
  SetShown(skipTitle.get(), true);
  SetShown(skipButton.get(), true);
  if (engine::Button* button = skipButtonButton.get()) button->SetEnabled(true);
  const LevelController& level = *LevelController::levelController.get();
  if (GameManager::Instance().GetCurrentLevelState() == LevelState::OPENED &&
      (LevelController::resetCounter >= 3 || shakeResetAndSkipButtons)) {
    if (engine::SceneObject* skip = skipButton.get())
      engine::Tween::ShakeRotation(skip, 7, 1.3f).Name("shakePlusTween").Loop().IgnoreTimeScale();
  }
  const InitGame* root = InitGame::Instance.get();
  const bool prison = root && root->isPrisonBuild();
  // The title goes with the button: a title over nothing reads as a broken menu.
  const bool shown = InitGame::DEBUG || (!prison && level.canSkipLevel);
  SetShown(skipButton.get(), shown);
  SetShown(skipTitle.get(), shown);
}

bool PauseMenuController::TakeInteraction() {
  if (!canInteract) return false;
  canInteract = false;
  return true;
}

void PauseMenuController::ClosePauseMenu() {
  // Resume is once-only too: the menu is on its way out, and a reset or back pressed on it while it slides would
  // leave a level that has just been resumed.
  if (!TakeInteraction()) return;
  Click();
  NotificationCenter::getI().postNotification(Constants::LEVEL_RESUME_NOTIFY, &object());
}

void PauseMenuController::BackPuttonPressed() {
  if (!TakeInteraction()) return;
  if (GameManager::Instance().gameState == GameState::PAUSE) {
    Click();
    NotificationCenter::getI().postNotification(Constants::LEVEL_RESUME_NOTIFY, &object());
  }
}

void PauseMenuController::ResetLevel() {
  LevelController* level = LevelController::levelController.get();
  if (!level || !TakeInteraction()) return;
  Click();
  level->ResetLevelHandler();
  engine::Engine::Current().Destroy(this);
}

void PauseMenuController::BackToLevelSelector() {
  if (!TakeInteraction()) return;
  Click();
  NotificationCenter::getI().postNotification(Constants::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL, &object());
  engine::Engine::Current().Destroy(this);
}

void PauseMenuController::SkipLevelHandler() {
  if (engine::Button* button = skipButtonButton.get()) button->SetEnabled(false);
  SkipCurrentLevel(false);
}

void PauseMenuController::SkipLeveWith3ScullslHandler() {
  SkipCurrentLevel(true);
}

void PauseMenuController::SkipCurrentLevel(bool with3sculls) {
  // A skip starts the next level: a second one would store the skip twice and start two loads.
  LevelController* level = LevelController::levelController.get();
  if (!level || !TakeInteraction()) return;
  Click();
  InitGame* root = InitGame::Instance.get();
  if (level->bossLevel && root) {
    if (engine::AudioSource* music = root->musicAS.get()) music->Stop();
  }
  GameManager& manager = GameManager::Instance();
  manager.LevelPassed(true, with3sculls);
  if (root) root->ResumeGameFunc(false);
  if (level->eliminatorLevel)
    manager.StartNextEliminatorLevel();
  else
    manager.StartNextLevel();
}

void PauseMenuController::MusicSwitch() {
  Click();
  if (InitGame* root = InitGame::Instance.get()) root->MusicSwitchHandler();
  GameManager::ValidateMusicSoundButtons(musicButton.get(), soundButton.get());
}

void PauseMenuController::SoundSwitch() {
  Click();
  if (InitGame* root = InitGame::Instance.get()) root->SoundSwitchHandler();
  GameManager::ValidateMusicSoundButtons(musicButton.get(), soundButton.get());
}

void PauseMenuController::HidePauseButton() {
  if (LevelController* level = LevelController::levelController.get()) {
    if (LevelUIController* hud = level->levelUI()) hud->HidePauseButton();
  }
}

void PauseMenuController::OnDestroy() {
  StopAllRoutines();
  engine::log::Info("Destroy pause menu");
}

}  // namespace game
