// The night-to-day show after the last monster's death, and the win panel that ends it.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/environment/rain_controller.h"
#include "game/level/cannon_controller.h"
#include "game/level/level_controller.h"
#include "game/level/level_ui_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/services.h"
#include "game/shell/utils.h"

namespace game {

namespace {
constexpr float kSkipAllowedAfter = 1.0f;
constexpr float kBossWinPanelDelay = 2.0f;
constexpr float kStopAmbientDelay = 0.1f;
// With backLightTime at 3, the night loses about its whole remaining alpha times dt each frame; a
// shorter backLightTime fades it faster.
constexpr float kNightFadeRate = 3.0f;  // per backLightTime
}  // namespace

// A boss level skips the sunrise and goes to the panel after a fixed delay. Otherwise two
// independent timers start: one for the sunrise and one that opens the tap-to-skip window, so a
// skip can come before the sunrise has begun if its pause is longer than a second.
void LevelController::StartWinSequence() {
  if (bossLevel) {
    if (engine::Camera* camera = InitGame::cameraGame.get()) {
      camera->orthographicSize = Utils::GetSizeForCamera();
      // Centres the camera on x and y but keeps its z, so its depth relative to the scene is
      // unchanged.
      camera->transform().SetPosition({0, 0, camera->transform().position().z});
    }
    CallLater("_ShowWinPanel", kBossWinPanelDelay, [this] { ShowWinPanel(); });
    return;
  }
  CallLater("_Sunrise", pauseAfterlastDeadBeforeSunrise, [this] { Sunrise(); });
  CallLater("_CanSkipWinProcess", kSkipAllowedAfter, [this] { CanSkipWinProcess(); });
}

void LevelController::CanSkipWinProcess() {
  _canSkipWinProcess = true;
}

void LevelController::StopMusic() {
  if (InitGame* root = InitGame::Instance.get()) {
    if (engine::AudioSource* music = root->musicAS.get()) music->Stop();
  }
}

void LevelController::Sunrise() {
  engine::SceneObject* sun = _theSun.get();
  engine::SceneObject* moon = _theMoon.get();
  if (sun) {
    sun->SetActive(true);
    // The sun waits for the moon to be down.
    engine::Tween::MoveTo(sun, _endPointOfSun, sunTime).Name("sunUpTween").Delay(moonTime).Ease("easeOutCirc");
  }
  if (moon) engine::Tween::MoveTo(moon, _endPointOfMoon, moonTime).Name("moonDownTween").Ease("easeInCirc");
  // Counted from the start of the sunrise, not from the end of the moon or sun tweens, so this
  // delay has to be tuned together with moonTime and sunTime.
  CallLater("_BacksDay", delayBeforeBackLight, [this] { BacksDay(); });

  StopMusic();
  if (engine::AudioSource* win = levelControllerAS.get()) {
    // The win clip goes onto the source before the win loop starts below; with no clip configured,
    // the source keeps the one it has.
    if (!winKoko.empty()) win->SetClip(std::string_view(winKoko.path));
  }
  StartLoop(Loop::Win);
  StopLoop(Loop::Ambient);
  StopLoop(Loop::Fire);
  isSunriseStarted = true;
  Post(Constants::FADE_LEAVES_NOTIFY);
}

void LevelController::BacksDay() {
  Post(Constants::FADE_MESSAGE_NOTIFY);
  Post(Constants::GOAWAY_FLY_NOTIFY);
  // From here UpdateWinSequence fades the night sprites each frame, uncovering the day sprites
  // enabled below.
  _isSunrising = true;
  if (engine::SpriteRenderer* r = _backDayRenderer.get()) r->SetEnabled(true);
  if (engine::SpriteRenderer* r = _skyDayRenderer.get()) r->SetEnabled(true);
  if (engine::SceneObject* rain = _rainObject.get()) {
    if (RainController* controller = rain->GetComponent<RainController>()) controller->DisappearRain();
  }
  CallLater("_ShowWinPanel", pauseAfterStartBackLightBeforeWinPanel, [this] { ShowWinPanel(); });
}

void LevelController::UpdateWinSequence() {
  if (_isSunrising) {
    // Approaches 0 and never quite gets there; frame-rate dependent on purpose, as the day always looked.
    const float dt = Engine().time().deltaTime;
    // For dt 0.02 and backLightTime 3, t is 0.02, so alpha goes 1, 0.98, 0.9604. The clamp keeps a
    // long frame from overshooting below zero, and a backLightTime of zero clears the night in one
    // step without dividing by it.
    const float t = backLightTime > 0 ? std::clamp(dt * kNightFadeRate / backLightTime, 0.0f, 1.0f) : 1.0f;
    for (engine::SpriteRenderer* r : {_backNightRenderer.get(), _skyNightRenderer.get()}) {
      if (!r) continue;
      engine::Color c = r->color();
      c.a += (0 - c.a) * t;
      r->SetColor(c);
    }
  }
  // A release skips only after the skip window opens and before the panel is shown.
  // winScreenShowed is needed besides _winPanel because the panel may have no prefab, which leaves
  // _winPanel unset.
  if (!winScreenShowed && _canSkipWinProcess && !_winPanel && !bossLevel && Engine().input().pointerUp()) {
    SkipWinProcess();
  }
}

// Drops whatever stage the show has reached and goes straight to the panel. Clearing _isSunrising
// freezes the night fade at its current alpha.
void LevelController::SkipWinProcess() {
  _isSunrising = false;
  _canSkipWinProcess = false;
  // All three delayed steps are cancelled because the skip can fall before any of them; a
  // surviving one would restart the show or open a second panel.
  CancelCalls("_ShowWinPanel");
  CancelCalls("_BacksDay");
  CancelCalls("_Sunrise");
  engine::Tween::StopAll(_theSun.get());
  engine::Tween::StopAll(_theMoon.get());
  StopMusic();
  StopLoop(Loop::Ambient);
  StopLoop(Loop::Fire);
  StopLoop(Loop::Win);
  // The sunrise's own sound rides on the sun (it starts as the sun shows); it fades with the show it belongs to.
  if (engine::SceneObject* sun = _theSun.get()) {
    if (engine::AudioSource* dawn = sun->GetComponent<engine::AudioSource>())
      StartRoutine(FadeLoop(dawn), "_FadeSunrise");
  }
  ShowWinPanel();
}

// Shared end of the normal, boss, skipped and debug paths. The flag is set first, so
// UpdateWinSequence no longer accepts a tap as a skip.
void LevelController::ShowWinPanel() {
  engine::log::Info("win panel");
  winScreenShowed = true;
  if (InitGame* root = InitGame::Instance.get()) root->ResumeGameFunc(false);
  if (eliminatorLevel) {
    // Eliminator levels follow one another without a panel in between.
    GameManager::Instance().StartNextEliminatorLevel();
    return;
  }
  CallLater("StopAmbient", kStopAmbientDelay, [this] { StopAmbient(); });
  if (!bossLevel) {
    if (LevelUIController* hud = _levelUIController.get()) hud->HideTapToContinue();
  }
  if (!winPanelPrefab.empty()) _winPanel = Engine().Instantiate(winPanelPrefab);
}

// Passes the level without the show. The early return keeps a repeated call, or one after a real
// win, from reporting the level twice; the flags and the pass are recorded before the panel opens.
void LevelController::DEBUG_LevelPassed() {
  if (_levelPassed) return;
  StopMusic();
  isSunriseStarted = true;
  _levelPassed = true;
  LockCannon();
  if (LevelUIController* hud = _levelUIController.get()) hud->DisableButtonPauseHandler();
  Post(Constants::LEVEL_COMPLETED_NOTIFY);
  GameManager::Instance().LevelPassed(false, false);
  ShowWinPanel();
}

}  // namespace game
