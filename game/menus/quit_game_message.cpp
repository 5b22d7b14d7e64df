#include "game/menus/quit_game_message.h"

#include "engine/core/engine.h"
#include "game/menus/main_menu_controller.h"
#include "game/shell/game_manager.h"

namespace game {

void QuitGameMessage::Start() {
  InitPanel();
}

void QuitGameMessage::Update() {
  if (engine::Engine::Current().time().frameCount == openedOnFrame) return;
  PanelBase::Update();
}

void QuitGameMessage::QuitGame() {
  GameManager::Instance().QuitGameHandler();
}

void QuitGameMessage::CloseMessageBox() {
  if (MainMenuController* menu = _mainMenuController.get()) {
    menu->CloseQuitGameMessage();
  } else {
    // Opened by hand without a menu (a test, a debug scene): nobody else would remove it.
    engine::Engine::Current().Destroy(&object());
  }
}

}  // namespace game
