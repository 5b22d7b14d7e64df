// Decor in a real level on the booted game: the first torch's crackle starts with the level, the pause menu's mix
// hushes it, and the win pauses it; a prop performing when the level is won finishes and performs no more.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/decor/decor_animation_controller.h"
#include "tests/game/decor/decor_fixture.h"
#include "tests/game/level/level_scene_fixture.h"

namespace {

using decor_test::PerformanceLog;
using level_test::LevelRun;
using level_test::LevelSpec;
using level_test::Post;
using testing_support::kSecond;

// The owl's maxDelay override in the level's JSON below holds the same 1.5 as a literal. Change
// both together, or the wait after the win no longer covers the owl's longest pause.
constexpr float kOwlMaxDelay = 1.5f;

LevelSpec LevelWithDecor() {
  LevelSpec spec;
  spec.monsters = 1;
  spec.objects = R"js({"template": "torch", "name": "torch", "position": [-3, -3]},
    {"template": "torch", "name": "torch (1)", "position": [3, -3]},
    {"template": "owl", "name": "owl", "position": [0, 1],
     "overrides": {"": {"DecorAnimationController": {"maxDelay": 1.5}}}})js";
  return spec;
}

// Returns null only for an empty audioSourceDecor, which the test asserts against. A torch missing
// from the level would be dereferenced here.
engine::AudioSource* Crackle(LevelRun& run, const char* torch) {
  return run.Find(torch)->GetComponent<game::DecorAnimationController>()->audioSourceDecor.get();
}

TEST(DecorInALevelTest, TheFirstTorchCracklesWithTheLevelIsHushedWhilePausedAndPausedByTheWin) {
  LevelRun run({{"1-1", LevelWithDecor()}}, "1-1");
  ASSERT_TRUE(run.started());
  engine::AudioSource* first = Crackle(run, "torch");
  engine::AudioSource* second = Crackle(run, "torch (1)");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  run.Step();
  EXPECT_TRUE(first->enabled());
  EXPECT_TRUE(first->isPlaying());
  EXPECT_GT(first->effectiveGain(), 0);
  EXPECT_FALSE(second->isPlaying()) << "one torch's crackle is enough";

  Post(game::Constants::LEVEL_PAUSE_NOTIFY);
  run.Step();
  EXPECT_EQ(first->effectiveGain(), 0) << "the pause menu's mix silences the level's sounds";
  EXPECT_TRUE(first->isPlaying()) << "and the crackle goes on under it";
  Post(game::Constants::LEVEL_RESUME_NOTIFY);
  EXPECT_TRUE(run.StepUntil([&] { return first->effectiveGain() > 0; }, kSecond));

  auto* owl = run.Find("owl")->GetComponent<game::DecorAnimationController>();
  PerformanceLog log(*owl);
  // The log is sampled inside the condition, so it sees each stepped frame and the wait ends on
  // the first one with the owl's clip playing. The kill that follows therefore lands in the middle
  // of a performance.
  ASSERT_TRUE(run.StepUntil(
      [&] {
        log.Sample(run.engine().time().time);
        return !log.performances.empty();
      },
      5 * kSecond));
  run.Kill("Monster0");
  ASSERT_TRUE(run.level()->IsLevelPassed());
  EXPECT_TRUE(first->isPaused());

  // Four times the longest delay is 6 s, or 360 frames, time enough for several more performances
  // if the win did not stop them. Sampling after each step matters, because the log finds a stop
  // by comparing with the sample before.
  for (int i = 0; i < 4 * kOwlMaxDelay * kSecond; ++i) {
    run.Step();
    log.Sample(run.engine().time().time);
  }
  ASSERT_EQ(log.performances.size(), 1u) << "no performance after the win";
  // The end starts at -1 and is set by the first sample that finds the clip stopped.
  EXPECT_GE(log.performances[0].end, 0) << "the one under way finished";
}

}  // namespace
