/*
 * Drives the level's on-screen controls through optional references, so a missing widget is
 * skipped instead of stopping the rest. Set-up puts the widgets in their quiet state: pause button
 * off, countdown text off, dimming layer and health bar inactive. Later calls bring them back by
 * animation, delayed call or direct scale change. A pause press travels outward as a sound and a
 * notification, while the static hidden flag is shared between instances and read again at each
 * set-up.
 */
#include "game/level/level_ui_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"

namespace game {

bool LevelUIController::pauseButtonHide = false;

namespace {
constexpr float kPauseButtonDelay = 0.35f;
constexpr float kShakePauseButtonDelay = 2.0f;
constexpr int kResetsBeforeHint = 2;  // more resets than this in a row on a never-passed level: shake
}  // namespace

void LevelUIController::InitUILevel() {
  InitPanel();
  if (LevelController::levelController) {
    // The touch area scales by a per-level factor, so this part needs the level controller to
    // exist before set-up runs.
    const float s = LevelController::levelController->scaleForPauseButtonArea;
    if (engine::RectTransform* area = touchAreaOfPauseButton.get()) area->transform().SetLocalScale({s, s, 1});
    if (engine::Button* button = pauseButton.get()) button->SetEnabled(false);
    if (engine::Text* timer = timerOfStartBossLevel.get()) timer->SetEnabled(false);
    if (engine::SceneObject* dim = semiTransparent.get()) dim->SetActive(false);
    ActiveHealthBar(false);
  }
  // The hidden flag outlives this object, so a fresh HUD applies it here; outside debug mode the
  // picture is left as it is.
  if (InitGame::DEBUG) {
    if (engine::Image* picture = pauseButtonImage.get()) picture->SetEnabled(!pauseButtonHide);
  }
}

void LevelUIController::ShowPauseAfterDelay() {
  CallLater("EnableButtonPauseHandler", kPauseButtonDelay, [this] { EnableButtonPauseHandler(); });
}

// With the limit at 2, the third reset is the first to schedule the shake, and then only while the
// level's state is still OPENED.
void LevelUIController::EnableButtonPauseHandler() {
  PlayAnimation("pauseButtonIn_Anim");
  if (LevelController::resetCounter > kResetsBeforeHint &&
      GameManager::Instance().GetCurrentLevelState() == LevelState::OPENED)
    CallLater("ShakePauseButton", kShakePauseButtonDelay, [this] { ShakePauseButton(); });
}

void LevelUIController::DisableButtonPauseHandler() {
  const bool boss = LevelController::levelController && LevelController::levelController->bossLevel;
  PlayAnimation(boss ? "pauseButtonOnlyOut_Anim" : "pauseButtonOut_Anim");
}

void LevelUIController::HideTapToContinue() {
  PlayAnimation("tapToContinueOut_Anim");
}

void LevelUIController::PlayAnimation(const char* state) {
  if (auto* animator = object().GetComponent<engine::Animator>()) animator->Play(state);
}

void LevelUIController::ShakePauseButton() {
  if (engine::Button* button = pauseButton.get())
    engine::Tween::ShakeRotation(&button->object(), 7, 1.7f).Name("shakePlusTween").Loop();
}

void LevelUIController::ShakeHealthBar() {
  // Ignoring the time scale lets the bar shake at normal speed even while game time is slowed or
  // stopped.
  if (engine::RectTransform* bar = healthBarParent.get())
    engine::Tween::ShakeRotation(&bar->object(), 3.5f, 0.32f).Name("shakePlusTween").IgnoreTimeScale();
}

void LevelUIController::UpdateLivesofBoss() {}

void LevelUIController::ShowBossLives(int lives) {
  engine::Image* bar = healthBar.get();
  if (!bar) return;
  // 50 lives give an x scale of 0.5 and 100 give full width; nothing clamps the value, so 150
  // would draw the bar at 1.5 times its width. At zero or below all three axes collapse.
  const engine::Vec3 scale =
      lives > 0 ? engine::Vec3{static_cast<float>(lives) / 100.0f, 1, 1} : engine::Vec3{0, 0, 0};
  bar->transform().SetLocalScale(scale);
}

void LevelUIController::ActiveHealthBar(bool isActive) {
  if (engine::RectTransform* bar = healthBarParent.get()) bar->object().SetActive(isActive);
}

void LevelUIController::SetTimerNumer(int numer) {
  if (engine::AudioSource* source = audioSourceLevelUI.get()) {
    // Zero is the last step of the countdown and takes the final sound; other numbers take the
    // usual tick. The text below is updated even when there is no source or clip.
    const engine::AssetPath& tick = numer != 0 ? countdownUsual : countdownFinal;
    if (!tick.empty()) {
      source->SetClip(std::string_view(tick.path));
      source->Play();
    }
  }
  if (engine::Text* timer = timerOfStartBossLevel.get()) timer->text = std::to_string(numer);
}

void LevelUIController::PausePressed() {
  engine::log::Info("pause");
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
  NotificationCenter::getI().postNotification(Constants::LEVEL_PAUSE_NOTIFY, &object());
}

void LevelUIController::HidePauseButton() {
  pauseButtonHide = !pauseButtonHide;
  if (engine::Image* picture = pauseButtonImage.get()) picture->SetEnabled(!pauseButtonHide);
}

// A missing button counts as disabled, so callers need no null check of their own.
bool LevelUIController::pauseButtonEnabled() const {
  const engine::Button* button = pauseButton.get();
  return button && button->enabled();
}

}  // namespace game
