// The rain on a real level: a rainy level wakes it and it plays its precomputed frames, sized for the screen and the
// device; any other level leaves it asleep; the day fades it away and removes it.
#include "game/environment/rain_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "tests/game/level/level_scene_fixture.h"

using game::RainController;
using level_test::LevelRun;
using level_test::LevelSpec;
using testing_support::kSecond;

namespace {

// The ambient is pasted between quotes into JSON text, so it must be a plain word that needs no
// escaping. RAIN wakes the rain; the test of a dry level passes another value.
LevelSpec RainyLevel(const char* ambient = "RAIN") {
  return {.monsters = 1,
          .controllerFields = std::string(R"("ambientType": ")") + ambient + "\"",
          .objects = R"({"template": "rain"})"};
}

// Null also when the rain is in the level but inactive, since Find does not return sleeping
// objects.
RainController* RainOf(LevelRun& run) {
  engine::SceneObject* rain = run.Find("rain");
  return rain ? rain->GetComponent<RainController>() : nullptr;
}

TEST(RainControllerTest, TheHalfWidthFollowsTheScreensShape) {
  struct Case {
    float aspect;
    float range;
  };
  // The width does not simply grow with the aspect: 1.9 gives 10, exactly 2.0 gives 8 again, and
  // anything just above it, such as 2.0001, gives 11. These values pin the borders, so a changed
  // comparison shows up here.
  const Case cases[] = {{4.0f / 3, 8}, {16.0f / 9, 8},  {1.78f, 8},   {1.9f, 10},
                        {2.0f, 8},     {19.5f / 9, 11}, {2.0001f, 11}};
  for (const auto& c : cases) {
    EXPECT_EQ(RainController::HorizontalRange(c.aspect), c.range) << "aspect " << c.aspect;
  }
}

TEST(RainControllerTest, ARainyLevelRainsItsPrecomputedFramesInALoop) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight;
    int frames;
    float range;
  };
  // The first two screens differ only in shape: 1920/1080 is about 1.78 and gets 8, 2340/1080 is
  // about 2.17 and gets 11. The third has the low device's 30 frames in place of 100.
  const Case cases[] = {
      {"16:9", 1920, 1080, 100, 8},
      {"19.5:9", 2340, 1080, 100, 11},
      {"low device", 800, 600, 30, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::HarnessOptions options;
    options.app.screenWidth = c.screenWidth;
    options.app.screenHeight = c.screenHeight;
    LevelRun run({{"2-1", RainyLevel()}}, "2-1", options);
    ASSERT_TRUE(run.started());
    RainController* rain = RainOf(run);
    ASSERT_NE(rain, nullptr) << "the level woke its rain";
    ASSERT_FALSE(rain->parts.empty());
    ASSERT_EQ(static_cast<int>(rain->rainData.size()), c.frames);
    // The widest drop is sought over all frames together, since a single frame need not have one
    // near the edge.
    float widest = 0;
    for (const auto& frame : rain->rainData) {
      ASSERT_EQ(frame.size(), rain->parts.size());
      for (engine::Vec2 p : frame) {
        widest = std::max(widest, std::abs(p.x));
        EXPECT_LE(std::abs(p.y), RainController::kHalfHeight);
      }
    }
    EXPECT_LE(widest, c.range);
    EXPECT_GT(widest, c.range - 0.1f) << "the drops use the whole width";

    // Every step puts each drop at its place in the next frame; after the last frame the first comes again.
    for (int step = 0; step < c.frames + 2; ++step) {
      // pointData is the index of the frame to be shown next. It is read before the step, because
      // the step puts the drops at that frame and then moves the index on. The two rounds beyond
      // c.frames carry the test past the wrap, where 99 is followed by 0.
      const int shown = rain->pointData;
      // 0.044 s is 2.64 frames, so a step comes after at most 3 frames and the limit of 4 leaves
      // one to spare.
      ASSERT_TRUE(run.StepUntil([&] { return rain->pointData != shown; }, 4)) << "a step every 0.044 s";
      const auto& frame = rain->rainData[static_cast<size_t>(shown)];
      for (size_t i = 0; i < rain->parts.size(); ++i) {
        const engine::Vec3 at = rain->parts[i]->transform().position();
        ASSERT_NEAR(at.x, frame[i].x, 1e-5);
        ASSERT_NEAR(at.y, frame[i].y, 1e-5);
      }
      EXPECT_EQ(rain->pointData, (shown + 1) % c.frames);
    }
  }
}

TEST(RainControllerTest, ALevelWithoutRainLeavesItAsleep) {
  // The same level as the rainy one but for its ambient, so the ambient alone accounts for the
  // rain staying asleep.
  LevelRun run({{"1-1", RainyLevel("NIGHT_1")}}, "1-1");
  ASSERT_TRUE(run.started());
  run.Step(kSecond);
  EXPECT_EQ(run.Find("rain"), nullptr) << "inactive, as the template leaves it";
  bool foundAsleep = false;
  // The scene's roots are walked and matched by tag because Find passes over inactive objects. The
  // flag makes sure that a rain was really there to be checked.
  for (engine::SceneObject* top : run.engine().world().SceneRoots()) {
    if (top->tag() != "Rain") continue;
    foundAsleep = true;
    EXPECT_FALSE(top->activeSelf());
    // The frames are computed on waking, so a sleeping rain holds none.
    EXPECT_TRUE(top->GetComponent<RainController>()->rainData.empty());
  }
  EXPECT_TRUE(foundAsleep);
}

TEST(RainControllerTest, TheDayFadesTheRainAwayAndRemovesIt) {
  LevelRun run({{"2-1", RainyLevel()}}, "2-1");
  ASSERT_TRUE(run.started());
  RainController* rain = RainOf(run);
  ASSERT_NE(rain, nullptr);
  engine::SpriteRenderer* drop = rain->_firstAnimationChild.get();
  ASSERT_NE(drop, nullptr);
  engine::SpriteRenderer* last = rain->parts.back()->GetComponent<engine::SpriteRenderer>();

  // The day comes in 3 + 2 s after the last death (the fixture's delay before the daylight).
  run.Kill("Monster0");
  run.Step(5 * kSecond - 2);
  EXPECT_EQ(drop->alpha(), 1) << "it rains on through the sunrise";
  ASSERT_TRUE(run.StepUntil([&] { return drop->alpha() < 1; }, 4));
  // The wait ends at the first fade step, with alpha at 0.95. Nine more make ten steps of 0.05,
  // which leaves 0.5.
  run.Step(9);
  EXPECT_NEAR(drop->alpha(), 0.5f, 1e-4) << "0.05 less each frame";
  EXPECT_NEAR(last->alpha(), 0.5f, 1e-4) << "every drop fades alike";
  // From 0.5, ten more steps reach 0, and the eleventh frame allows for the removal. The drop
  // pointers must not be used after this.
  EXPECT_TRUE(run.StepUntil([&] { return run.Find("rain") == nullptr; }, 11)) << "gone when clear";
}

}  // namespace
