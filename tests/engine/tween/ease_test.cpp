// Easing curves by name: known values of the curves the game names.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

struct EaseSample {
  const char* name;
  float t;
  float expected;
};

}  // namespace

TEST(EaseTest, NamedCurvesGiveTheirKnownValues) {
  // Values worked out from the curves' formulas, not read back from the code under test.
  const EaseSample samples[] = {
      {"linear", 0.5f, 0.5f},
      {"easeInCirc", 0.5f, 0.13397460f},     // 1 - sqrt(3/4)
      {"easeOutCirc", 0.5f, 0.86602540f},    // sqrt(3/4)
      {"easeOutQuart", 0.5f, 0.9375f},       // 1 - (1/2)^4
      {"easeInExpo", 0.5f, 0.03125f},        // 2^-5
      {"easeOutExpo", 0.5f, 0.96875f},       // 1 - 2^-5
      {"default", 0.5f, 0.96875f},           // the default is easeOutExpo
      {"easeInOutCubic", 0.25f, 0.0625f},    // 4 t^3
      {"easeInOutQuint", 0.25f, 0.015625f},  // 16 t^5
      {"easeInOutExpo", 0.25f, 0.015625f},   // 2^(20 t - 10) / 2
      {"easeInOutElastic", 0.25f, 0.01196944f},
      {"easeInOutElastic", 0.75f, 0.98803056f},
  };
  for (const EaseSample& s : samples) {
    engine::EaseFunction f = engine::FindEase(s.name);
    ASSERT_NE(f, nullptr) << s.name;
    EXPECT_NEAR(engine::ApplyEase(f, s.t), s.expected, 1e-5) << s.name << " at " << s.t;
  }
  EXPECT_EQ(engine::FindEase("easeOutWobble"), nullptr);
}
