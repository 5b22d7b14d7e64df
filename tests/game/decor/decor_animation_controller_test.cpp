// Decor props made from the game's own templates, watched as a player would see them: when they perform, for how
// long, at which place and with which sound, and the props that loop for ever.
#include "game/decor/decor_animation_controller.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/decor/decor_fixture.h"

namespace {

using decor_test::DecorTest;
using decor_test::PerformanceLog;
using game::DecorAnimationController;
using game::PositionInterval;

using decor_test::kTolerance;

class DecorAnimationControllerTest : public DecorTest {};

// With maxDelay 2 the first performance comes 1 to 2 after Start and each pause lasts 1 to 2; with
// maxDelay 3 the first comes after 1 to 3 and the pauses last 1.5 to 3. The run of 60 leaves room
// for every allowed cycle count to turn up.
TEST_F(DecorAnimationControllerTest, PerformsNowAndThenWithinItsPausesForARandomOrAFixedNumberOfCycles) {
  struct Case {
    const char* what;
    float maxDelay;
    int maxTimes, concreteTimes;
    std::set<int> cycles;  // every count seen, and no other
  };
  // maxTimes is an exclusive upper bound: 4 draws 1, 2 or 3, and 2 leaves only 1. A concreteTimes
  // of 2 overrides the draw, while 0 leaves it on.
  const Case cases[] = {
      {"cycles drawn from 1 to maxTimes - 1", 2, 4, 0, {1, 2, 3}},
      {"cycles fixed", 3, 4, 2, {2}},
      {"one cycle at most", 2, 2, 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecorAnimationController& owl = Make("owl");
    owl.maxDelay = c.maxDelay;
    owl.maxTimesPerAnimation = c.maxTimes;
    owl.concreteTimes = c.concreteTimes;
    harness_.Step();  // its Start
    const double started = Now();
    PerformanceLog log(owl);
    Run(60, {&log});

    const auto& p = log.performances;
    ASSERT_GE(p.size(), 10u);
    EXPECT_GE(p[0].start - started, 1 - kTolerance);
    EXPECT_LE(p[0].start - started, c.maxDelay + kTolerance);
    std::set<int> cycles;
    std::set<std::string> sequences;
    // Stops one short: the last performance has no next one to measure a pause to, and the run may
    // cut it off.
    for (size_t k = 0; k + 1 < p.size(); ++k) {
      SCOPED_TRACE(k);
      // A negative end marks a performance not yet finished.
      ASSERT_GE(p[k].end, 0);
      const double pause = p[k + 1].start - p[k].end;
      EXPECT_GE(pause, c.maxDelay / 2 - kTolerance) << "the pause is counted from the end of a performance";
      EXPECT_LE(pause, c.maxDelay + kTolerance);
      cycles.insert(p[k].Cycles(owl.delayBetweenFrames));
      sequences.insert(p[k].sequence);
    }
    EXPECT_EQ(cycles, c.cycles);
    EXPECT_EQ(sequences, (std::set<std::string>{"blink", "look", "hoot"}));
    engine().Destroy(&owl.object());
  }
}

// Offsets are measured from the start place, not from the last performance, so steps that added up
// could leave the interval. With the start at (2, 1) and axis X, x must stay within 1.2 to 2.4 and
// y at 1.
TEST_F(DecorAnimationControllerTest, EachPerformanceStandsAtANewPlaceDrawnFromTheStartNeverDrifting) {
  constexpr float kMin = -0.8f, kMax = 0.4f;
  const engine::Vec3 start{2, 1, 0};
  for (PositionInterval axis : {PositionInterval::NONE, PositionInterval::X, PositionInterval::Y}) {
    SCOPED_TRACE(static_cast<int>(axis));
    DecorAnimationController& spider = Make("spider", start);
    spider.useInterval = axis;
    spider.intervalMin = kMin;
    spider.intervalMax = kMax;
    spider.maxDelay = 1.5f;
    PerformanceLog log(spider);
    Run(30, {&log});

    ASSERT_GE(log.performances.size(), 8u);
    std::set<float> offsets;
    for (const auto& p : log.performances) {
      const engine::Vec3 moved = p.position - start;
      // NONE takes the Y side here; `along` and `across` are then both checked to be 0, so neither
      // axis may move.
      const float along = axis == PositionInterval::X ? moved.x : moved.y;
      const float across = axis == PositionInterval::X ? moved.y : moved.x;
      EXPECT_NEAR(across, 0, 1e-5f);
      EXPECT_NEAR(moved.z, 0, 1e-5f);
      if (axis == PositionInterval::NONE) {
        EXPECT_NEAR(along, 0, 1e-5f);
      } else {
        EXPECT_GE(along, kMin - 1e-5f);
        EXPECT_LE(along, kMax + 1e-5f);
      }
      offsets.insert(along);
    }
    // Compares two truths: NONE must give a single offset, X and Y more than one.
    EXPECT_EQ(offsets.size() > 1, axis != PositionInterval::NONE) << "a new place every performance";
    engine().Destroy(&spider.object());
  }
}

// A performance here has three cycles, so a repeating sound counts 3 plays and any other 1. An
// empty soundsRepeating means once, and an empty path plays nothing even when marked as repeating.
TEST_F(DecorAnimationControllerTest, ARepeatingSoundPlaysAtEveryCycleAndAnyOtherOnceAPerformance) {
  constexpr int kCycles = 3;
  const engine::AssetPath creak{"sounds/decor/sign_creak"};
  struct Case {
    const char* what;
    std::vector<engine::AssetPath> sounds;
    std::vector<bool> repeating;
    int plays;  // per performance
  };
  const Case cases[] = {
      {"repeating", {creak}, {true}, kCycles},
      {"once", {creak}, {false}, 1},
      {"no word on repeating", {creak}, {}, 1},
      {"an unset sound", {engine::AssetPath{}}, {true}, 0},
      {"no sounds", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecorAnimationController& sign = Make("hangingSign");
    sign.soundsOfAnimations = c.sounds;
    sign.soundsRepeating = c.repeating;
    sign.concreteTimes = kCycles;
    sign.maxDelay = 2;
    // Without a source the rows that expect 0 plays would pass for the wrong reason, and the
    // clip() check below needs one.
    ASSERT_NE(sign.audioSourceDecor.get(), nullptr);
    PerformanceLog log(sign);
    Run(16, {&log});

    // Two at least, since the last may be cut short and skipped; one complete performance is then
    // left to check.
    ASSERT_GE(log.performances.size(), 2u);
    for (const auto& p : log.performances) {
      if (p.end < 0) continue;  // cut short by the end of the run
      EXPECT_EQ(p.Cycles(sign.delayBetweenFrames), kCycles);
      EXPECT_EQ(p.soundPlays, c.plays);
    }
    EXPECT_EQ(log.idleSoundPlays, 0) << "no sound between performances";
    if (c.plays > 0) {
      EXPECT_EQ(sign.audioSourceDecor->clip()->name(), creak.path);
    }
    engine().Destroy(&sign.object());
  }
}

// A loop counts as one performance that does not end: exactly one is logged, with a negative end.
// A second one in the log would mean that the prop stopped and started again.
TEST_F(DecorAnimationControllerTest, ALoopingPropStartsWithinItsRandomDelayAndNeverStops) {
  struct Case {
    const char* what;
    const char* templateName;
    bool firstSpecified;
    std::vector<std::string> names;
    std::string loops;
  };
  // Given a list and the flag, the owl loops the first entry, "look", and not "hoot"; the torch,
  // with the flag off and no names, plays kInfiniteSequence.
  const Case cases[] = {
      {"its own loop", "torch", false, {}, std::string(DecorAnimationController::kInfiniteSequence)},
      {"the first sequence it names", "owl", true, {"look", "hoot"}, "look"},
  };
  constexpr float kMaxPredelay = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecorAnimationController& prop = Make(c.templateName);
    prop.infinite = true;
    prop.useForInfiniteFirstSpecifiedAnimation = c.firstSpecified;
    prop.animationNames = c.names;
    prop.maxPredelForRandomInfiniteAnimation = kMaxPredelay;
    harness_.Step();
    const double started = Now();
    PerformanceLog log(prop);
    Run(12, {&log});

    ASSERT_EQ(log.performances.size(), 1u) << "one play, looping";
    const auto& p = log.performances.front();
    EXPECT_LE(p.start - started, kMaxPredelay + kTolerance);
    EXPECT_EQ(p.sequence, c.loops);
    EXPECT_LT(p.end, 0) << "still playing";
    engine().Destroy(&prop.object());
  }
}

class DecorWithoutALevelTest : public DecorTest {
 protected:
  DecorWithoutALevelTest() : DecorTest(false) {}
};

// Both props share one run, so the torch's loop shows that props do play in it, while the owl's
// empty log covers five times its maxDelay of 2.
TEST_F(DecorWithoutALevelTest, APropThatPerformsNowAndThenStaysStillWhileALoopingOneLoops) {
  DecorAnimationController& owl = Make("owl");
  owl.maxDelay = 2;
  DecorAnimationController& torch = Make("torch");
  PerformanceLog owlLog(owl), torchLog(torch);
  Run(10, {&owlLog, &torchLog});
  EXPECT_TRUE(owlLog.performances.empty());
  EXPECT_EQ(torchLog.performances.size(), 1u);
}

}  // namespace
