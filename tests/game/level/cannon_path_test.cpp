// The arc solver: launch speeds worked out by hand from its steps for points high, low, far, behind and near the
// launch point, each clamp, the first step the barrel turns towards, and that a ball flying the solved speed
// under the same gravity passes through the point.
#include "game/level/cannon_path.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::CannonPath;

constexpr float kGravity = -9.81f;

// Height of a thrown point when it is at x, from the launch point, in closed form.
float HeightAt(Vec2 speed, float x, Vec2 launch) {
  const float time = (x - launch.x) / speed.x;
  return launch.y + speed.y * time + 0.5f * kGravity * time * time;
}

TEST(CannonPathTest, SolvesTheLaunchSpeedOfEachKindOfPoint) {
  struct Case {
    const char* what;
    Vec2 point;
    Vec2 speed;  // worked out from the solver's steps in double precision
  };
  const Case cases[] = {
      {"2.5 above: met at the top (k = 1)", {3, 2.5f}, {4.31781f, 7.05799f}},
      {"low: met after the top (k = 1.3)", {4, 1}, {7.10005f, 4.62103f}},
      {"high: met before the top (k = 0.5)", {2, 5}, {4.03238f, 12.50441f}},
      {"too high: the vertical clamp", {1, 20}, {1.00316f, 17}},
      {"too far: the horizontal clamp", {100, 1}, {30, 4.62103f}},
      {"behind the launch point: the least horizontal distance", {-3, 2}, {0.15818f, 6.33982f}},
      {"just above the launch point", {0.5f, 0.3f}, {1.48658f, 2.62877f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CannonPath path({0, 0}, kGravity);
    path.GetMouseDownVelocity(c.point, true);
    EXPECT_NEAR(path._ballSpeed.x, c.speed.x, 2e-3f);
    EXPECT_NEAR(path._ballSpeed.y, c.speed.y, 2e-3f);
  }
}

TEST(CannonPathTest, TheLaunchPointShiftsTheWholeArc) {
  CannonPath atOrigin({0, 0}, kGravity);
  CannonPath moved({-5, -2}, kGravity);
  atOrigin.GetMouseDownVelocity({3, 2.5f}, true);
  moved.GetMouseDownVelocity({-2, 0.5f}, true);
  EXPECT_NEAR(moved._ballSpeed.x, atOrigin._ballSpeed.x, 1e-4f);
  EXPECT_NEAR(moved._ballSpeed.y, atOrigin._ballSpeed.y, 1e-4f);
}

TEST(CannonPathTest, AnUnclampedArcPassesThroughThePoint) {
  for (const Vec2 point : {Vec2{3, 2.5f}, Vec2{4, 1}, Vec2{2, 5}, Vec2{6, 0.5f}}) {
    CannonPath path({-6, -2}, kGravity);
    const Vec2 target = point + Vec2{-6, -2};
    path.GetMouseDownVelocity(target, true);
    EXPECT_NEAR(HeightAt(path._ballSpeed, target.x, path._muzzlePos), target.y, 0.1f) << point.x << ", " << point.y;
  }
}

TEST(CannonPathTest, TheFirstStepIsOneSimulationStepOfTheLastArc) {
  CannonPath path({1, 2}, kGravity);
  path.GetMouseDownVelocity({4, 3}, true);
  const Vec2 first = path.FirstStep();
  EXPECT_NEAR(first.x, 1 + path._ballSpeed.x * 0.0166f, 1e-6f);
  EXPECT_NEAR(first.y, 2 + path._ballSpeed.y * 0.0166f + 0.0166f * 0.0166f * kGravity, 1e-6f);
}

TEST(CannonPathTest, WithNothingToWalkTheApexIsTheLaunchPoint) {
  CannonPath path({0, 0}, kGravity);
  path.checkingDotsNumber = 0;
  path.GetMouseDownVelocity({3, 2.5f}, true);
  // The least height (0.01) and the least distance (0.1), over the 2.25 steps such a hop takes.
  EXPECT_NEAR(path._ballSpeed.x, 2.66367f, 1e-3f);
  EXPECT_NEAR(path._ballSpeed.y, 0.52966f, 1e-3f);
}

}  // namespace
