#pragma once
// Finds a short sequence of shots that wins a level, by playing candidates in the real game (ShotRunner).
//
// A beam search, one shot deeper per round: from each kept state, the aim points that state suggests
// (CandidateShots) are played; every resulting state is scored (won first, then the fewest monsters left, then the
// most damage), the best few distinct ones are kept, and small moves of the best shots are tried too. The first
// round that wins ends the search, so the result uses the fewest bombs this search can find (not a proof that no
// shorter win exists). Among wins of the same round the first in candidate order is taken.
//
// Deterministic: candidates come in a fixed order and ties are broken by that order, never by which child finished
// first. The time limit is checked between rounds only, so a round once begun is always finished; it can change
// the result only by ending the search sooner.
#include <chrono>
#include <iosfwd>
#include <optional>
#include <vector>

#include "app/levels/level_snapshot.h"
#include "app/levels/shot_plan.h"
#include "app/levels/shot_runner.h"

namespace levels {

struct SolveOptions {
  int maxShots = 8;
  int beamWidth = 6;
  int refined = 4;         // the best distinct states of a round whose last shot is also moved a little
  double seconds = 300;    // no new round starts after this
  int settleFrames = 300;  // a state is read this long after its last shot (or at the win)
};

struct SolveResult {
  std::optional<std::vector<AimPoint>> win;  // the winning shots, when one was found
  ShotSchedule schedule;
  LevelSnapshot start;  // the level before the first shot
  LevelSnapshot best;   // the winning state, or the best one reached
  std::vector<AimPoint> bestShots;
  int depth = 0;  // rounds finished
  size_t runs = 0;
  double seconds = 0;
};

class LevelSolver {
 public:
  LevelSolver(ShotRunner& runner, SolveOptions options, std::ostream& log);
  SolveResult Solve();

 private:
  struct Node {
    std::vector<AimPoint> shots;
    LevelSnapshot state;
  };
  // Plays the sequences (all of one length) in order until one wins, which it stores in win; returns the states
  // of the sequences whose every shot fired.
  std::vector<Node> Play(const std::vector<std::vector<AimPoint>>& sequences, const ShotSchedule& schedule,
                         std::optional<Node>& win);
  // The best count states, one of each kind (see Fingerprint), ties in the given order.
  static std::vector<Node> BestDistinct(std::vector<Node> nodes, size_t count);
  double Elapsed() const;

  ShotRunner& runner_;
  SolveOptions options_;
  std::ostream& log_;
  std::chrono::steady_clock::time_point started_;
};

// The better of two states after the same number of shots: won, then fewer monsters left, then more damage.
bool Better(const LevelSnapshot& a, const LevelSnapshot& b);

}  // namespace levels
