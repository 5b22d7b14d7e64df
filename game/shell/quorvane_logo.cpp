#include "game/shell/quorvane_logo.h"

#include "engine/core/log.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/gdpr.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"

namespace game {

void QuorvaneLogo::Awake() {
  GameManager::Instance().gameState = GameState::QUORVANE_LOGO;
  if (InitGame::DEBUG) {
    GoToMainMenu();
  } else {
    CallLater("PlayAnimation", 0.5f, [this] { PlayAnimation(); });
  }
}

void QuorvaneLogo::PlayAnimation() {
  // The logo's animation ends by calling GoToMainMenu; a logo object without one would hold the player here.
  engine::log::WarnOnce("the logo screen has no logo animation in this build; it stays until the debug mode skips it");
}

void QuorvaneLogo::GoToMainMenu() {
  if (handedOver_) return;
  handedOver_ = true;
  InitGame* root = InitGame::Instance.get();
  const bool prison = root && root->isPrisonBuild();
  if (prison || !GDPR::gdprWasShown) {
    if (root) {
      root->FadeIn("_mainMenu", true, false);
    } else {
      Scenes().Load("_mainMenu");
    }
    return;
  }
  // The first launch: consent was just given, so the player goes straight to the first level.
  NotificationCenter::getI().postNotification(Constants::PLAY_GAME_NOTIFY, &object());
}

}  // namespace game
