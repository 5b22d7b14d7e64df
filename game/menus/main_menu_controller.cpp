#include "game/menus/main_menu_controller.h"

#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"

namespace game {

void MainMenuController::Start() {
  GameManager::Instance().gameState = GameState::MAIN_MENU;
  if (InitGame* root = InitGame::Instance.get()) root->PlayMusic(MusicType::MainMenu, false);
}

}  // namespace game
