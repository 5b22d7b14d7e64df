#include "game/shell/quorvane_logo.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/gdpr.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"

namespace game {

void QuorvaneLogo::Awake() {
  GameManager::Instance().gameState = GameState::QUORVANE_LOGO;
  if (engine::Image* image = logo.get()) image->SetColor({1, 1, 1, 0});
  if (InitGame::DEBUG) {
    GoToMainMenu();
  } else {
    CallLater("PlayAnimation", 0.5f, [this] { PlayAnimation(); });
  }
}

void QuorvaneLogo::PlayAnimation() {
  // The animation shows the logo and calls GoToMainMenu at its end; nothing else moves the player on.
  engine::Image* image = logo.get();
  engine::Animator* animator = image ? image->object().GetComponent<engine::Animator>() : nullptr;
  if (!animator) {
    engine::log::Error("the logo screen's logo has no animator; going on to the menu");
    GoToMainMenu();
    return;
  }
  animator->Play(animationState);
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
