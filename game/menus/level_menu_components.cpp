/*
 * Ties the level screens' C++ members to the string names under which the component registry knows
 * them. One call registers the types in turn, each as a chain of fields and methods, with the
 * panels and the hand built on base types that are already in the registry. The member pointers
 * are checked by the compiler but the strings are not, so a renamed member leaves its string as it
 * was, and a mistyped string still builds.
 */
#include "game/menus/level_menu_components.h"

#include "engine/scene/component_registry.h"
#include "game/clips/movie_clip_base.h"
#include "game/level/level_ui_controller.h"
#include "game/menus/hands_tutorial_controller.h"
#include "game/menus/panel_base.h"
#include "game/menus/pause_menu_controller.h"
#include "game/menus/tutorial_hand_controller.h"
#include "game/menus/win_panel_controller.h"

namespace game {

void RegisterLevelMenuComponents(engine::ComponentRegistry& registry) {
  // PanelBase and MovieClipBase must be registered before this function runs: both lookups are
  // dereferenced at once, with no branch for a type that is not found. The references are then
  // shared by the registrations below, so the base entries have to stay in place until the
  // function returns.
  const engine::ComponentType& panel = *registry.FindFor<PanelBase>();
  const engine::ComponentType& clip = *registry.FindFor<MovieClipBase>();

  // Inherit links the panel to the PanelBase entry, so the chain lists just what LevelUIController
  // names itself. PausePressed is the one method exposed by name here; other calls to this class
  // have to come from C++.
  registry.Register<LevelUIController>("LevelUIController")
      .Inherit(panel)
      .Field("pauseButton", &LevelUIController::pauseButton)
      .Field("pauseButtonImage", &LevelUIController::pauseButtonImage)
      .Field("touchAreaOfPauseButton", &LevelUIController::touchAreaOfPauseButton)
      .Field("timerOfStartBossLevel", &LevelUIController::timerOfStartBossLevel)
      .Field("healthBarParent", &LevelUIController::healthBarParent)
      .Field("healthBar", &LevelUIController::healthBar)
      .Field("audioSourceLevelUI", &LevelUIController::audioSourceLevelUI)
      .Field("countdownUsual", &LevelUIController::countdownUsual)
      .Field("countdownFinal", &LevelUIController::countdownFinal)
      .Field("semiTransparent", &LevelUIController::semiTransparent)
      .Method("PausePressed", &LevelUIController::PausePressed);

  // Methods are registered apart from fields because they are looked up to be called, not filled
  // in. The string "SkipLeveWith3ScullslHandler" has the same spelling as the member; whatever
  // refers to the method by name must use that exact spelling, so changing it here alone would
  // break the link.
  registry.Register<PauseMenuController>("PauseMenuController")
      .Inherit(panel)
      .Field("skipButton", &PauseMenuController::skipButton)
      .Field("skipButtonButton", &PauseMenuController::skipButtonButton)
      .Field("imageSkipButton", &PauseMenuController::imageSkipButton)
      .Field("skipTitle", &PauseMenuController::skipTitle)
      .Field("soundButton", &PauseMenuController::soundButton)
      .Field("musicButton", &PauseMenuController::musicButton)
      .Field("resetButtonRest", &PauseMenuController::resetButtonRest)
      .Field("_numLevel", &PauseMenuController::_numLevel)
      .Method("ClosePauseMenu", &PauseMenuController::ClosePauseMenu)
      .Method("ResetLevel", &PauseMenuController::ResetLevel)
      .Method("BackToLevelSelector", &PauseMenuController::BackToLevelSelector)
      .Method("SkipLevelHandler", &PauseMenuController::SkipLevelHandler)
      .Method("SkipLeveWith3ScullslHandler", &PauseMenuController::SkipLeveWith3ScullslHandler)
      .Method("MusicSwitch", &PauseMenuController::MusicSwitch)
      .Method("SoundSwitch", &PauseMenuController::SoundSwitch)
      .Method("HidePauseButton", &PauseMenuController::HidePauseButton);

  // The sounds come in two parallel sets, common_ and boss_, each with three skull clips and one
  // medal clip; a clip added to one set usually needs its partner in the other. The pauses are not
  // doubled in the same way: the three skull pauses have a single field each, while the medal has
  // one for common use and one for bosses.
  registry.Register<WinPanelController>("WinPanelController")
      .Inherit(panel)
      .Field("scull1", &WinPanelController::scull1)
      .Field("scull2", &WinPanelController::scull2)
      .Field("scull3", &WinPanelController::scull3)
      .Field("medal", &WinPanelController::medal)
      .Field("pieces", &WinPanelController::pieces)
      .Field("commonBorder", &WinPanelController::commonBorder)
      .Field("bossBorder", &WinPanelController::bossBorder)
      .Field("eliminatorBorder", &WinPanelController::eliminatorBorder)
      .Field("posterPanel", &WinPanelController::posterPanel)
      .Field("posters", &WinPanelController::posters)
      .Field("numLevel", &WinPanelController::numLevel)
      .Field("pauseBeforeScull1", &WinPanelController::pauseBeforeScull1)
      .Field("pauseBeforeScull2", &WinPanelController::pauseBeforeScull2)
      .Field("pauseBeforeScull3", &WinPanelController::pauseBeforeScull3)
      .Field("pauseBeforeMedal", &WinPanelController::pauseBeforeMedal)
      .Field("pauseBeforeMedalBoss", &WinPanelController::pauseBeforeMedalBoss)
      .Field("nextLevelButton", &WinPanelController::nextLevelButton)
      .Field("audioSourceForSounds", &WinPanelController::audioSourceForSounds)
      .Field("common_scull1_clip", &WinPanelController::common_scull1_clip)
      .Field("common_scull2_clip", &WinPanelController::common_scull2_clip)
      .Field("common_scull3_clip", &WinPanelController::common_scull3_clip)
      .Field("common_medal_clip", &WinPanelController::common_medal_clip)
      .Field("boss_scull1_clip", &WinPanelController::boss_scull1_clip)
      .Field("boss_scull2_clip", &WinPanelController::boss_scull2_clip)
      .Field("boss_scull3_clip", &WinPanelController::boss_scull3_clip)
      .Field("boss_medal_clip", &WinPanelController::boss_medal_clip)
      .Field("canInteract", &WinPanelController::canInteract)
      .Field("_tempSortingOrder", &WinPanelController::_tempSortingOrder)
      .Method("ResetPressed", &WinPanelController::ResetPressed)
      .Method("BackToTheLevelsPressed", &WinPanelController::BackToTheLevelsPressed)
      .Method("NextLevelPressed", &WinPanelController::NextLevelPressed)
      .Method("ShakeNextButton", &WinPanelController::ShakeNextButton);

  // There is no Inherit, as this class derives directly from Component. _currentHand is left out,
  // so it cannot be set by name and starts from its initial 0, the first hand. The two report
  // methods are also left out and are reached from C++.
  registry.Register<HandsTutorialController>("HandsTutorialController")
      .Field("_hands", &HandsTutorialController::_hands)
      .Field("delayBetweenHands", &HandsTutorialController::delayBetweenHands);

  // The hand builds on the MovieClipBase entry, not on the panel one. No method is exposed by
  // name; HandsTutorialController starts a hand through a direct InitHand call.
  registry.Register<TutorialHandController>("TutorialHandController")
      .Inherit(clip)
      .Field("pointForTap", &TutorialHandController::pointForTap)
      .Field("pointForVisualTap", &TutorialHandController::pointForVisualTap)
      .Field("tapRadius", &TutorialHandController::tapRadius)
      .Field("eliminatorHand", &TutorialHandController::eliminatorHand)
      .Field("_needMoveHand", &TutorialHandController::_needMoveHand)
      .Field("_aimPosX", &TutorialHandController::_aimPosX)
      .Field("_aimPosY", &TutorialHandController::_aimPosY)
      .Field("_constantAimPosForTap", &TutorialHandController::_constantAimPosForTap)
      .Field("alphaSpeed", &TutorialHandController::alphaSpeed);
}

}  // namespace game
