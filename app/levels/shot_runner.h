#pragma once
// Plays shot sequences on one level by running the real game headless, each in a child process of its own (its
// own world, its own scratch data folder, removed afterwards), several at a time.
//
// Results come back in the order the trials were given, never in the order the children finish, so whatever the
// number of jobs a caller sees the same results; RunUntil stops early without breaking that rule (see there).
// A child that fails (a crash, no summary) is an error of the game, not a bad shot: it is thrown, naming the shots.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/levels/child_process.h"
#include "app/levels/level_snapshot.h"
#include "app/levels/shot_plan.h"

namespace levels {

struct Trial {
  std::vector<AimPoint> shots;
  ShotSchedule schedule;
  // The frames to run, ending at the win; 0 plays the recording as the game does by itself (until 10 s after its
  // last event, not stopping at the win), as a check of a recording must.
  int frames = 0;

  // The state the shots leave settleFrames after the last one (or at the win).
  static Trial After(const std::vector<AimPoint>& shots, const ShotSchedule& schedule, int settleFrames);
};

class ShotRunner {
 public:
  struct Config {
    std::filesystem::path executable;  // the game; the solver runs the binary it is part of
    std::filesystem::path contentDir;
    std::string scene;
    uint32_t seed = 1;
    int jobs = 1;
  };
  explicit ShotRunner(Config config);

  const Config& config() const { return config_; }
  size_t runs() const { return runs_; }  // games played so far

  LevelSnapshot Run(const Trial& trial);
  // Every trial, in order.
  std::vector<LevelSnapshot> RunAll(const std::vector<Trial>& trials);
  // The trials in order up to and including the first whose result satisfies done (all of them if none does).
  // Later trials may have started meanwhile; their results are dropped, so the answer is the same for any number
  // of jobs: jobs only take trials in order and none takes one past a trial already known to satisfy done.
  std::vector<LevelSnapshot> RunUntil(const std::vector<Trial>& trials,
                                      const std::function<bool(const LevelSnapshot&)>& done);
  // Plays a recording file as the game would from scratch: to its own end, not stopping at the win.
  LevelSnapshot Replay(const std::filesystem::path& recording);

 private:
  LevelSnapshot Play(const std::optional<std::filesystem::path>& recording, const Trial& trial,
                     const std::filesystem::path& dir, const std::string& what) const;
  LevelSnapshot PlayTrial(const Trial& trial, size_t slot) const;

  Config config_;
  ScratchDir scratch_;
  size_t runs_ = 0;
};

// Where a level lets the player shoot first (probed every 20 frames for 10 s), and the level as it is then.
struct LevelStart {
  ShotSchedule schedule;
  LevelSnapshot state;
};
LevelStart FindLevelStart(ShotRunner& runner);

}  // namespace levels
