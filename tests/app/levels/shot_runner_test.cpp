// The shot runner plays trials in child games several at a time, yet answers as if it had played them one by one:
// a stop at the first trial that satisfies the test gives the same results whatever the number of jobs.
#include "app/levels/shot_runner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/levels/fixture_content.h"
#include "tests/support/engine_harness.h"

namespace {

using levels::AimPoint;
using levels::LevelSnapshot;
using levels::ShotRunner;
using levels::Trial;

TEST(ShotRunnerTest, StopsAtTheFirstWinInTrialOrderWhateverTheJobs) {
  testing_support::TempDir dir;
  levels_test::WriteFixtureContent(dir.path() / "content", {{"walled_monster", "1-1"}});
  // The wall stops the straight shot at the monster; the lob over it wins.
  const AimPoint blocked{4.9, -3.15}, lob{-4.31, 1.65};
  std::vector<Trial> trials;
  for (const AimPoint& p : {blocked, blocked, lob, lob, lob, lob, lob})
    trials.push_back(Trial::After({p}, {}, 300));
  std::vector<std::vector<LevelSnapshot>> answers;
  for (int jobs : {1, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    ShotRunner runner({GRUMBLENOOK_BINARY, dir.path() / "content", "1-1", 1, jobs});
    answers.push_back(runner.RunUntil(trials, [](const LevelSnapshot& s) { return s.won; }));
    ASSERT_EQ(answers.back().size(), 3u);
    EXPECT_FALSE(answers.back()[0].won);
    EXPECT_FALSE(answers.back()[1].won);
    EXPECT_TRUE(answers.back()[2].won);
    EXPECT_EQ(answers.back()[2].bombsFired, 1);
    EXPECT_EQ(answers.back()[0].monsters.size(), 1u) << "the blocked shot leaves the monster standing";
  }
  EXPECT_EQ(answers[0][0].monsters[0].x, answers[1][0].monsters[0].x) << "the same game in every child";
}

TEST(ShotRunnerTest, AGameThatFailsIsAnErrorNamingTheShots) {
  testing_support::TempDir dir;
  levels_test::WriteFixtureContent(dir.path() / "content", {{"open_monster", "1-1"}});
  // A scene the build lacks: the child cannot start the level, which is the game's failure, not a missed shot.
  ShotRunner runner({GRUMBLENOOK_BINARY, dir.path() / "content", "7-7", 1, 2});
  try {
    runner.Run(Trial::After({{1.5, -3.15}}, {}, 60));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("7-7 with the shots (1.5, -3.15)"), std::string::npos) << e.what();
  }
}

}  // namespace
