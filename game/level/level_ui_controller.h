#pragma once
// The level's heads-up display: the pause button, the boss countdown and the boss health bar, and the hint to tap
// that ends the win show. A panel that never slides: it uses the panel's canvas set-up and button switching only.
//
// The pause button is disabled at set-up and brought in by the HUD's animator ("pauseButtonIn_Anim" enables its
// button component at its end); the level's back key asks pauseButtonEnabled(), so the pause menu can never open
// before the button can be seen. The HUD never opens the pause menu itself: it posts "LEVEL_PAUSE_NOTIFY" and the
// level controller decides.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/panel_base.h"

namespace game {

class LevelUIController : public PanelBase {
 public:
  // The pause button's picture is hidden (a debug switch of the pause menu that lives across levels).
  static bool pauseButtonHide;

  engine::Ref<engine::Button> pauseButton;
  engine::Ref<engine::Image> pauseButtonImage;
  engine::Ref<engine::RectTransform> touchAreaOfPauseButton;
  engine::Ref<engine::Text> timerOfStartBossLevel;
  engine::Ref<engine::RectTransform> healthBarParent;
  engine::Ref<engine::Image> healthBar;
  engine::Ref<engine::AudioSource> audioSourceLevelUI;
  engine::AssetPath countdownUsual;
  engine::AssetPath countdownFinal;
  engine::Ref<engine::SceneObject> semiTransparent;

  void InitUILevel();
  void ShowPauseAfterDelay();
  void EnableButtonPauseHandler();
  void DisableButtonPauseHandler();
  void LevelCompletedHandler() { DisableButtonPauseHandler(); }
  void HideTapToContinue();
  void ShakePauseButton();
  void ShakeHealthBar();
  // Redraws the bar from the boss level's lives. The boss level is not part of this build yet: until it is, the
  // boss code hands its lives to ShowBossLives directly.
  void UpdateLivesofBoss();
  // The bar at lives / 100 of its width; gone at 0 or fewer.
  void ShowBossLives(int lives);
  void ActiveHealthBar(bool isActive);
  void SetTimerNumer(int numer);
  void PausePressed();
  void HidePauseButton();
  // The back key opens the pause menu only while the pause button can be pressed.
  bool pauseButtonEnabled() const;

 private:
  void PlayAnimation(const char* state);
};

}  // namespace game
