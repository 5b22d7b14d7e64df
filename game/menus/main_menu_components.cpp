/*
 * Ties text names to the main menu's C++ types and their members, one registration chain per type.
 * A type built on a shared base passes that base to Inherit and adds only members of its own.
 * Members left out, such as the menu's open-panel references and debug counters, are runtime state
 * that the code sets itself. The strings stand apart from the C++ identifiers, so renaming a
 * member does not change the name it is registered under.
 */
#include "game/menus/main_menu_components.h"

#include "engine/scene/component_registry.h"
#include "game/clips/movie_clip_base.h"
#include "game/menus/copy_right_controller.h"
#include "game/menus/main_menu_cloud_controller.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/main_menu_windows.h"
#include "game/menus/panel_base.h"
#include "game/menus/quit_game_message.h"

namespace game {

void RegisterMainMenuComponents(engine::ComponentRegistry& registry) {
  // Both lookups are dereferenced at once, so PanelBase and MovieClipBase must be registered
  // before this call; the references then go to the Inherit calls below.
  const engine::ComponentType& panel = *registry.FindFor<PanelBase>();
  const engine::ComponentType& clip = *registry.FindFor<MovieClipBase>();

  // A registered name need not match its method: ShowQuitGameMessage goes in as
  // "_ShowQuitGameMessage". Whatever looks a member up by text depends on the string, so keep it
  // when the C++ side is renamed.
  registry.Register<MainMenuController>("MainMenuController")
      .Field("eliminatorButton", &MainMenuController::eliminatorButton)
      .Field("eliminatorButtonImage", &MainMenuController::eliminatorButtonImage)
      .Field("eliminatorButtonScullText", &MainMenuController::eliminatorButtonScullText)
      .Field("eliminatorButtonScullImage", &MainMenuController::eliminatorButtonScullImage)
      .Field("eliminatorButtonIn_Anim", &MainMenuController::eliminatorButtonIn_Anim)
      .Field("eliminatorMessage", &MainMenuController::eliminatorMessage)
      .Field("closeEliminatorMessageButton", &MainMenuController::closeEliminatorMessageButton)
      .Field("goblinMessageImage", &MainMenuController::goblinMessageImage)
      .Field("backEliminatorMessage", &MainMenuController::backEliminatorMessage)
      .Field("textEliminatorMessage", &MainMenuController::textEliminatorMessage)
      .Field("logoWobbik", &MainMenuController::logoWobbik)
      .Field("logoMonsters", &MainMenuController::logoMonsters)
      .Field("logoGameIMG", &MainMenuController::logoGameIMG)
      .Field("closeGamePanelTemplate", &MainMenuController::closeGamePanelTemplate)
      .Field("optionsPanelTemplate", &MainMenuController::optionsPanelTemplate)
      .Method("PlayButtonPressed", &MainMenuController::PlayButtonPressed)
      .Method("RoomSelectorPressed", &MainMenuController::RoomSelectorPressed)
      .Method("EliminatorButtonPressed", &MainMenuController::EliminatorButtonPressed)
      .Method("CloseEliminatorMessageButtonHandler", &MainMenuController::CloseEliminatorMessageButtonHandler)
      .Method("_ShowQuitGameMessage", &MainMenuController::ShowQuitGameMessage)
      .Method("CloseQuitGameMessage", &MainMenuController::CloseQuitGameMessage)
      .Method("ShakeLogoWobbikRepeat", &MainMenuController::ShakeLogoWobbikRepeat)
      .Method("ShakeLogoMonstersRepeat", &MainMenuController::ShakeLogoMonstersRepeat)
      .Method("ShakeEliminatorButton", &MainMenuController::ShakeEliminatorButton)
      .Method("OptionsButtonHandler", &MainMenuController::OptionsButtonHandler)
      .Method("CloseOptionsController", &MainMenuController::CloseOptionsController)
      .Method("pressDebugEnablerHandler", &MainMenuController::pressDebugEnablerHandler)
      .Method("pressDebug1", &MainMenuController::pressDebug1)
      .Method("pressDebug2", &MainMenuController::pressDebug2)
      .Method("pressDebug3", &MainMenuController::pressDebug3)
      .Method("pressDebug4", &MainMenuController::pressDebug4)
      .Method("nulldebugpresses", &MainMenuController::nulldebugpresses)
      .Method("DebugClearProgress", &MainMenuController::DebugClearProgress)
      .Method("DebugShowEliminatorMessage", &MainMenuController::DebugShowEliminatorMessage)
      .Method("DebugOpenWinScreen", &MainMenuController::DebugOpenWinScreen)
      .Method("DebugPassAllLevels", &MainMenuController::DebugPassAllLevels);

  // Only two methods are added to what PanelBase registered. MainMenuController looks for this
  // type on the prompt it instantiates and rejects a template without it.
  registry.Register<QuitGameMessage>("QuitGameMessage")
      .Inherit(panel)
      .Method("QuitGame", &QuitGameMessage::QuitGame)
      .Method("CloseMessageBox", &QuitGameMessage::CloseMessageBox);

  // A value given to _speed lasts only until Start, since Drift draws a new one between _minSpeed
  // and _maxSpeed before each crossing; set those two to change a cloud's pace. With the defaults
  // the tween gets between 0.15 and 0.6.
  registry.Register<MainMenuCloudController>("MainMenuCloudController")
      .Field("minX", &MainMenuCloudController::minX)
      .Field("maxX", &MainMenuCloudController::maxX)
      .Field("_speed", &MainMenuCloudController::_speed)
      .Field("_minSpeed", &MainMenuCloudController::_minSpeed)
      .Field("_maxSpeed", &MainMenuCloudController::_maxSpeed);

  registry.Register<MainMenuWindows>("MainMenuWindows")
      .Inherit(clip)
      .Field("StartAnimationName", &MainMenuWindows::StartAnimationName)
      .Field("CycleAnimationName", &MainMenuWindows::CycleAnimationName)
      .Field("EndAnimationName", &MainMenuWindows::EndAnimationName);

  // There is no Inherit here: these two fields are all that the type registers.
  registry.Register<CopyRightController>("CopyRightController")
      .Field("_copyRightText", &CopyRightController::_copyRightText)
      .Field("companyLine", &CopyRightController::companyLine);
}

}  // namespace game
