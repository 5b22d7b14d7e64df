// Leaves on a real level: dead until the day comes in, then the fresh picture takes over a fraction of the way that
// is left each frame, and each bunch at its own speed.
#include "game/environment/leaf_controller.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/level/level_scene_fixture.h"

using game::LeafController;
using level_test::LevelRun;
using testing_support::kSecond;

namespace {

LeafController* LeavesOf(LevelRun& run) {
  engine::SceneObject* leaves = run.Find("leaves");
  return leaves ? leaves->GetComponent<LeafController>() : nullptr;
}

TEST(LeafControllerTest, DeadLeavesTurnFreshWhenTheDayComesIn) {
  LevelRun run({{"3-1", {.monsters = 1, .objects = R"({"template": "leaves"})"}}}, "3-1");
  ASSERT_TRUE(run.started());
  LeafController* leaves = LeavesOf(run);
  ASSERT_NE(leaves, nullptr);
  engine::SpriteRenderer* dead = leaves->_badLeafSR.get();
  engine::SpriteRenderer* fresh = leaves->_goodLeafSR.get();
  ASSERT_NE(dead, nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_GE(leaves->fadeSpeed, 1.5f);
  EXPECT_LE(leaves->fadeSpeed, 3.0f);

  // The day comes in 3 + 2 s after the last death (the fixture's delay before the daylight).
  run.Kill("Monster0");
  run.Step(5 * kSecond - 2);
  EXPECT_EQ(dead->alpha(), 1) << "still dead through the sunrise";
  EXPECT_EQ(fresh->alpha(), 0);
  run.Step(4 * kSecond);
  EXPECT_LT(dead->alpha(), 0.01f);
  EXPECT_GT(fresh->alpha(), 0.99f);
  EXPECT_NEAR(dead->alpha() + fresh->alpha(), 1, 1e-4) << "one picture hands over to the other";
}

TEST(LeafControllerTest, EachFrameTakesTheFrameTimesTheSpeedOfTheWayLeft) {
  struct Case {
    float fadeSpeed;
    int frames;
  };
  // At 3.0 a frame of 1/60 s takes 5% of what is left: about 5% of the swap is left after one second.
  const Case cases[] = {{3.0f, 60}, {1.5f, 30}, {90.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fadeSpeed);
    LevelRun run({{"3-1", {.monsters = 1, .objects = R"({"template": "leaves"})"}}}, "3-1");
    ASSERT_TRUE(run.started());
    LeafController* leaves = LeavesOf(run);
    ASSERT_NE(leaves, nullptr);
    leaves->fadeSpeed = c.fadeSpeed;
    level_test::Post(game::Constants::FADE_MESSAGE_NOTIFY);
    run.Step(c.frames);
    const float left = std::pow(1 - std::min(1.0f, c.fadeSpeed / kSecond), static_cast<float>(c.frames));
    EXPECT_NEAR(leaves->_badLeafSR->alpha(), left, 1e-4);
    EXPECT_NEAR(leaves->_goodLeafSR->alpha(), 1 - left, 1e-4);
  }
}

}  // namespace
