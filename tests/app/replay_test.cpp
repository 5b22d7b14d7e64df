// Every room level ships with a recorded input that wins it: each is played headless by the real binary on a
// fresh data folder, as a player would start the level directly, and must end won with the result it earns.
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/engine_harness.h"
#include "tests/support/game_binary.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

struct Replay {
  int level;
  int storedState;  // the level state the recorded shots earn (2 one skull ... 5 the medal)
};

void PrintTo(const Replay& r, std::ostream* os) {
  *os << "level 1-" << r.level << ", stored state " << r.storedState;
}

class ReplayTest : public ::testing::TestWithParam<Replay> {};

TEST_P(ReplayTest, TheRecordedShotsWinTheLevel) {
  const Replay& r = GetParam();
  const std::string scene = "1-" + std::to_string(r.level);
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path script = fs::path(GRUMBLENOOK_CONTENT_DIR) / "replays" / (scene + ".json");
  const auto run = testing_support::RunGame(dir.path(), {"--headless", "--debug", "--data-dir", data.string(),
                                                         "--scene", scene, "--input", script.string(), "--summary"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json summary = testing_support::Summary(run);
  EXPECT_EQ(summary.value("won", false), true) << summary.dump();
  EXPECT_EQ(summary.value("monstersLeft", -1), 0) << summary.dump();
  const nlohmann::json prefs = testing_support::Prefs(dir.path(), data);
  EXPECT_EQ(prefs.value("c" + scene, -1), r.storedState);
  if (r.level < 12) {
    EXPECT_GE(prefs.value("c1-" + std::to_string(r.level + 1), -1), 1) << "the next level opens";
  }
}

// The states the recorded shots earn; a change in the physics or the content that alters them shows here.
INSTANTIATE_TEST_SUITE_P(Room1, ReplayTest,
                         ::testing::Values(Replay{1, 5}, Replay{2, 5}, Replay{3, 5}, Replay{4, 5}, Replay{5, 5},
                                           Replay{6, 5}, Replay{7, 5}, Replay{8, 5}, Replay{9, 5}, Replay{10, 5},
                                           Replay{11, 5}, Replay{12, 4}),
                         [](const ::testing::TestParamInfo<Replay>& param) {
                           return "Level1_" + std::to_string(param.param.level);
                         });

}  // namespace
