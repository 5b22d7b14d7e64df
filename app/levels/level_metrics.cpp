#include "app/levels/level_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "app/levels/aim_candidates.h"

namespace levels {

namespace {

// A single shot is judged as the game's own check of a recording would judge it: 10 s after the release.
constexpr int kSingleShotSettle = 600;
// A casual player looks again when the next shot is due, and at the end gives the last shot as long as a single one.
constexpr int kBetweenShots = ShotSchedule{}.spacing;
constexpr double kInFrontOfMuzzle = 0.5;

// The standard library's distributions may differ between its implementations; the generator's raw numbers do not.
class CasualAim {
 public:
  explicit CasualAim(uint64_t seed) : random_(seed) {}
  size_t Pick(size_t count) { return static_cast<size_t>(random_() % count); }
  double Gaussian() {
    const double u1 = (static_cast<double>(random_() >> 11) + 1) / 9007199254740993.0;  // (0, 1]
    const double u2 = static_cast<double>(random_() >> 11) / 9007199254740992.0;        // [0, 1)
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
  }

 private:
  std::mt19937_64 random_;
};

// What a casual player aims at in this state: the hand in a tutorial, else a live monster, else a monster box,
// else anything left that a shot could hit.
std::vector<Point> WhatAPlayerAimsAt(const LevelSnapshot& s) {
  std::vector<Point> hands, boxes, others;
  for (const Target& t : s.targets) {
    if (t.kind == "hand")
      hands.push_back(t.at);
    else if (t.kind == "box")
      boxes.push_back(t.at);
    else
      others.push_back(t.at);
  }
  if (s.tutorial) return hands;
  if (!s.monsters.empty()) return s.monsters;
  return boxes.empty() ? others : boxes;
}

Share CountWins(const std::vector<LevelSnapshot>& results, int missed) {
  Share share{0, static_cast<int>(results.size()) + missed};
  for (const LevelSnapshot& s : results) {
    share.won += s.won ? 1 : 0;
    share.bombsInWins += s.won ? s.bombsFired : 0;
  }
  return share;
}

}  // namespace

std::vector<AimPoint> GridPoints(const LevelSnapshot& state, const GridSettings& grid) {
  const double left = std::max(state.viewLeft, state.muzzle.x + kInFrontOfMuzzle);
  const double width = state.viewRight - left, height = state.viewTop - state.viewBottom;
  std::vector<AimPoint> points;
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.cols; ++c)
      points.push_back(
          Rounded(left + (c + 0.5) * width / grid.cols, state.viewBottom + (r + 0.5) * height / grid.rows));
  return points;
}

Share GridWinShare(ShotRunner& runner, const LevelStart& start, const GridSettings& grid) {
  std::vector<Trial> trials;
  int ignored = 0;  // points the cannon does not fire at: a tap there is a miss without a game to play
  for (const AimPoint& p : GridPoints(start.state, grid)) {
    if (start.state.tutorial || CannonFiresAt(start.state, p))
      trials.push_back(Trial::After({p}, start.schedule, kSingleShotSettle));
    else
      ++ignored;
  }
  return CountWins(runner.RunAll(trials), ignored);
}

Share CasualWinShare(ShotRunner& runner, const LevelStart& start, const CasualSettings& casual) {
  struct Game {
    CasualAim aim;
    std::vector<AimPoint> shots;
    LevelSnapshot state;
  };
  std::vector<Game> games;
  for (int g = 0; g < casual.games; ++g)
    games.push_back({CasualAim(0x9e3779b97f4a7c15ull * static_cast<uint64_t>(g + 1)), {}, start.state});
  for (int shot = 0; shot < casual.maxShots; ++shot) {
    std::vector<size_t> playing;
    std::vector<Trial> trials;
    const int settle = shot + 1 == casual.maxShots ? kSingleShotSettle : kBetweenShots;
    for (size_t g = 0; g < games.size(); ++g) {
      Game& game = games[g];
      if (game.state.won) continue;
      const std::vector<Point> aims = WhatAPlayerAimsAt(game.state);
      if (aims.empty()) continue;  // nothing left to aim at: the player gives up
      const Point aim = aims[game.aim.Pick(aims.size())];
      const double dx = game.aim.Gaussian() * casual.spread, dy = game.aim.Gaussian() * casual.spread;
      game.shots.push_back(Rounded(aim.x + dx, aim.y + dy));
      playing.push_back(g);
      trials.push_back(Trial::After(game.shots, start.schedule, settle));
    }
    if (trials.empty()) break;
    const std::vector<LevelSnapshot> results = runner.RunAll(trials);
    for (size_t i = 0; i < playing.size(); ++i)
      games[playing[i]].state = results[i];
  }
  std::vector<LevelSnapshot> ends;
  for (const Game& game : games)
    ends.push_back(game.state);
  return CountWins(ends, 0);
}

Share FlatShotWins(ShotRunner& runner, const LevelStart& start) {
  if (start.state.tutorial) return {};  // the cannon is not the player's to aim
  std::vector<Trial> trials;
  for (const AimPoint& p : FlatShots(start.state))
    trials.push_back(Trial::After({p}, start.schedule, kSingleShotSettle));
  return CountWins(runner.RunAll(trials), 0);
}

std::string SharePercent(const Share& s) {
  if (s.played == 0) return "-";
  return std::to_string(static_cast<int>(std::lround(100 * s.fraction()))) + "%";
}

}  // namespace levels
