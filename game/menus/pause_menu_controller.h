#pragma once
// The pause menu of a level: resume, reset, back to the selector, skip (and, in debug, skip with three skulls), and
// the music and sound switches. The level controller creates it and slides it out; the menu only asks.
//
// Reset, back and the skips leave the level: each acts once (canInteract), and reset and back remove the menu's
// component right after, so a second press on the sliding or fading menu does nothing. The skip button exists only
// where the level allows a skip and never in the prison build, unless debug is on.
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/panel_base.h"

namespace game {

class PauseMenuController : public PanelBase {
 public:
  static bool shakeResetAndSkipButtons;  // set after the stuck box closes, cleared when a level starts

  engine::Ref<engine::SceneObject> skipButton;
  engine::Ref<engine::Button> skipButtonButton;
  engine::Ref<engine::Image> imageSkipButton;
  engine::Ref<engine::SceneObject> skipTitle;
  engine::Ref<engine::Image> soundButton;
  engine::Ref<engine::Image> musicButton;
  engine::Ref<engine::RectTransform> resetButtonRest;
  engine::Ref<engine::Text> _numLevel;
  bool canInteract = true;

  void Start() override;
  void OnDestroy() override;

  void ClosePauseMenu();
  void BackPuttonPressed() override;
  void ResetLevel();
  void BackToLevelSelector();
  void SkipLevelHandler();
  void SkipLeveWith3ScullslHandler();
  void MusicSwitch();
  void SoundSwitch();
  void HidePauseButton();

 private:
  void MakeSkipPressable();
  void SkipCurrentLevel(bool with3sculls);
  // False (and nothing happens) once a press has already acted; otherwise claims the menu for this press.
  bool TakeInteraction();
};

}  // namespace game
