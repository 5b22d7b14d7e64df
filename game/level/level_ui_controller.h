#pragma once
// The level's heads-up display: the pause button, the boss countdown and the boss health bar. A panel that never
// slides: it uses the panel's canvas set-up and button switching only.
#include "game/menus/panel_base.h"

namespace game {

class LevelUIController : public PanelBase {
 public:
  void InitUILevel();
  void ShowPauseAfterDelay();
  void EnableButtonPauseHandler();
  void DisableButtonPauseHandler();
  void HideTapToContinue();
  void ShakePauseButton();
  void ShakeHealthBar();
  void UpdateLivesofBoss();
  void ActiveHealthBar(bool isActive);
  void SetTimerNumer(int numer);
  // The back key opens the pause menu only while the pause button can be pressed.
  bool pauseButtonEnabled() const;
};

}  // namespace game
