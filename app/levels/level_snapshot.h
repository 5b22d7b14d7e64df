#pragma once
// A level as a headless run left it, read from the run's --summary line: the result, the live monsters, what else a
// shot could aim at, the cannon, the camera's view, the bomb thresholds and the damage done. This is everything
// the solver and the report know about a level; they never read the game's memory.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace levels {

struct Point {
  double x = 0, y = 0;
};

struct Target {
  std::string kind;  // "box", "breakable", "barrel", "bomb" or "hand" (a tutorial hand waiting for its tap)
  Point at;
};

struct Thresholds {
  int medal = 0, threeSkulls = 0, twoSkulls = 0;  // the most bombs that still earn each
};

struct LevelSnapshot {
  bool won = false;
  int bombsFired = 0;
  int monstersLeft = 0;  // monsters still in boxes included
  int levelState = 0;    // what the game stored for the level (5: the medal)
  bool canShoot = false;
  bool tutorial = false;
  std::vector<Point> monsters;  // live and visible ones
  std::vector<Target> targets;
  Point pivot, muzzle;  // of the cannon
  Point gravity;
  double viewLeft = 0, viewBottom = 0, viewRight = 0, viewTop = 0;  // what the camera shows
  Thresholds thresholds;
  int monstersKilled = 0, actorsBroken = 0, cracks = 0, livesLost = 0;

  // One figure for "how much did the shots do" besides kills: what broke counts most, cracks and burns a little.
  double Damage() const { return actorsBroken + 0.25 * cracks + livesLost / 100.0; }

  // Reads a level run's summary; throws std::runtime_error naming the first missing or mistyped key (a summary
  // from outside a level has none of them).
  static LevelSnapshot FromSummary(const nlohmann::json& summary);
};

}  // namespace levels
