/*
 * Turns play events into lines of the game's log: SendEvent asks GameEventName for the text and
 * writes it unless the prison build is in use.
 */
#include "game/services/game_event_manager.h"

#include "engine/core/log.h"
#include "game/shell/init_game.h"

namespace game {

std::string_view GameEventName(GameEvents event) {
  switch (event) {
    case GameEvents::DEBUG_ON:
      return "DEBUG_ON";
    case GameEvents::GDPR_ACCEPTED:
      return "GDPR_ACCEPTED";
    case GameEvents::PLAY_PRESSED_FIRST_TIME:
      return "PLAY_PRESSED_FIRST_TIME";
    case GameEvents::START_LEVEL:
      return "START_LEVEL";
    case GameEvents::FIRST_RATEME:
      return "FIRST_RATEME";
    case GameEvents::NEXT_RATEME:
      return "NEXT_RATEME";
    case GameEvents::SKIP_RATEME:
      return "SKIP_RATEME";
    case GameEvents::WIN_LEVEL:
      return "WIN_LEVEL";
    case GameEvents::SKIP_LEVEL_NO_AD:
      return "SKIP_LEVEL_NO_AD";
    case GameEvents::STUCK_ON_1_19_LEVEL:
      return "STUCK_ON_1_19_LEVEL";
  }
  // Reached by a value outside the enum, such as a cast integer; the event is still logged.
  return "UNKNOWN_EVENT";
}

void GameEventManager::SendEvent(GameEvents event) {
  const InitGame* root = InitGame::Instance.get();
  // Either flag silences events. The null test lets an event be sent before the root object
  // exists.
  if (InitGame::forcePrisonBuild || (root && root->isPrisonBuild())) return;
  engine::log::Info("game event {}", GameEventName(event));
}

}  // namespace game
