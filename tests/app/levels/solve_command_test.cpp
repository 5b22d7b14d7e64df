// grumblenook solve from the outside: it finds the win of a small level, writes a recording that the game plays
// to that win, writes the same recording whatever the number of jobs, and refuses a scene that is not a level.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/levels/fixture_content.h"
#include "tests/support/engine_harness.h"
#include "tests/support/game_binary.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// A monster behind a wall: a straight shot at it is stopped, so the search has to find an arc that drops behind.
TEST(SolveCommandTest, FindsTheOneShotWinBehindAWallTheSameForAnyJobsAndTheRecordingWins) {
  TempDir dir;
  const fs::path content = dir.path() / "content";
  levels_test::WriteFixtureContent(content, {{"walled_monster", "1-1"}});
  const fs::path recording = content / "replays" / "1-1.json";

  std::string first;
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(std::string("jobs ") + jobs);
    fs::remove(recording);
    const auto run = RunGame(dir.path(), {"solve", "--scene", "1-1", "--content", content.string(), "--jobs", jobs});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("solved 1-1 with 1 bomb"), std::string::npos) << run.out;
    ASSERT_TRUE(fs::exists(recording));
    const std::string bytes = testing_support::ReadBytes(recording);
    if (first.empty())
      first = bytes;
    else
      EXPECT_EQ(bytes, first) << "another recording with more jobs";
  }
  const nlohmann::json script = nlohmann::json::parse(first);
  ASSERT_EQ(script["events"].size(), 2u);
  EXPECT_EQ(script["events"][0]["type"], "down");
  EXPECT_EQ(first.substr(0, 14), "{\n \"events\": [") << "pretty-printed like the shipped recordings";

  const auto replay =
      RunGame(dir.path(), {"--headless", "--debug", "--data-dir", (dir.path() / "data").string(), "--content",
                           content.string(), "--scene", "1-1", "--input", recording.string(), "--summary"});
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const nlohmann::json summary = testing_support::Summary(replay);
  EXPECT_EQ(summary.value("won", false), true) << summary.dump();
  EXPECT_EQ(summary.value("bombsFired", -1), 1);
  EXPECT_EQ(summary.value("levelState", -1), 5) << "one bomb earns the medal here";
}

TEST(SolveCommandTest, AnythingButALevelOfTheBuildIsRefusedWithExitCode2) {
  TempDir dir;
  const fs::path content = dir.path() / "content";
  levels_test::WriteFixtureContent(content, {{"open_monster", "1-1"}});
  for (const char* scene : {"9-9", "_mainMenu", "1-2"}) {
    SCOPED_TRACE(scene);
    const auto run = RunGame(dir.path(), {"solve", "--scene", scene, "--content", content.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(std::string("\"") + scene + "\" is not a level of the build"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("lists 1-1"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(content / "replays" / "9-9.json"));
  EXPECT_EQ(RunGame(dir.path(), {"solve", "--content", content.string()}).exitCode, 2) << "no --scene";
}

}  // namespace
