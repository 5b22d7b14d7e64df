#pragma once
// How hard a level is for players who do not search: measured by playing the real game (ShotRunner).
//
// - The grid: one shot at each point of a fixed cols x rows grid over the part of the camera's view in front of
//   the cannon. Its win share says how much of the screen a lucky single tap can use.
// - Casual players: a fixed set of games, each seeded by its number. Before every shot the player looks at the
//   level as it is (live monsters; the monster boxes while none is out; in a tutorial, the hand's spot), picks one
//   at random and aims at it with a Gaussian error. A game ends at the win or after maxShots shots.
// - Flat shots: the handful of straight shots a player rolls along the ground (FlatShots).
//
// All three are deterministic: the same level and settings give the same figures on any machine and any jobs.
#include <cstdint>
#include <string>
#include <vector>

#include "app/levels/shot_runner.h"

namespace levels {

struct GridSettings {
  int cols = 24, rows = 12;
};

struct CasualSettings {
  int games = 24;
  int maxShots = 8;
  double spread = 0.6;  // standard deviation of the aim error, world units, in x and in y
};

struct Share {
  int won = 0, played = 0;
  int bombsInWins = 0;  // the bombs the won games fired, together
  double fraction() const { return played > 0 ? static_cast<double>(won) / played : 0; }
  double bombsPerWin() const { return won > 0 ? static_cast<double>(bombsInWins) / won : 0; }
};

// "42%", or "-" when nothing was played.
std::string SharePercent(const Share& s);

Share GridWinShare(ShotRunner& runner, const LevelStart& start, const GridSettings& grid);
Share CasualWinShare(ShotRunner& runner, const LevelStart& start, const CasualSettings& casual);
Share FlatShotWins(ShotRunner& runner, const LevelStart& start);

// The aim points of the grid, row by row from the bottom left (public for the tests of its extent).
std::vector<AimPoint> GridPoints(const LevelSnapshot& state, const GridSettings& grid);

}  // namespace levels
