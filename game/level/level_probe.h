#pragma once
// What a headless run can tell about the level it plays, for the tools that search and measure levels: where the
// live monsters are, what else a shot could aim at (unopened monster boxes, unbroken glass, crates, barrels and
// walls, bombs lying unlit, a tutorial hand waiting for its tap), where the cannon sits, what the camera shows, the
// world's gravity, the level's bomb thresholds, and how much the shots have damaged the level so far.
//
// Damage is counted against a census of the level taken the first time Observe sees it running: objects in the
// census that are broken, opened, set off or gone count as broken, whatever removed them. A level that is reset or
// reloaded gets a new level controller and so a new census. Observe must run after every frame (or at least after
// the level's first one): what was broken before the census is not counted.
//
// The probe only reads; it never changes the game, so a run with it plays exactly as one without.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/handle.h"

namespace engine {
class World;
}

namespace game {

class BaseActor;
class LevelController;

class LevelProbe {
 public:
  void Observe(const engine::World& world);
  // The current level is won (false outside a level).
  static bool LevelWon();
  // The state of the current level as JSON (an empty object outside a level); see the header block for the parts.
  nlohmann::json Report(const engine::World& world) const;

 private:
  struct CountedLives {
    engine::Ref<BaseActor> actor;
    int lives = 0;
  };
  engine::Ref<LevelController> censusOf_;
  int monstersAtCensus_ = 0;
  std::vector<engine::Ref<BaseActor>> targetsAtCensus_;  // the breakable, openable and explosive objects
  std::vector<CountedLives> livesAtCensus_;              // the actors that fire wears down
};

}  // namespace game
