#pragma once
// The game's named play events: levels started and won, skips, the rating answers, a few one-time milestones. Each is
// reported under its member name. The desktop build has no analytics service behind them, so a report is one line
// of the game's log ("game event STUCK_ON_1_19_LEVEL"), where a tester and the tests read it. Nothing is reported in
// the prison build.
#include <string_view>

namespace game {

enum class GameEvents {
  DEBUG_ON,
  GDPR_ACCEPTED,
  PLAY_PRESSED_FIRST_TIME,
  START_LEVEL,
  FIRST_RATEME,
  NEXT_RATEME,
  SKIP_RATEME,
  WIN_LEVEL,
  SKIP_LEVEL_NO_AD,
  STUCK_ON_1_19_LEVEL
};

std::string_view GameEventName(GameEvents event);

class GameEventManager {
 public:
  static void SendEvent(GameEvents event);
};

}  // namespace game
