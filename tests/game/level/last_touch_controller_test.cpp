// The touch marker's pulse: it grows from minScale to maxScale of the template's own scale in speedScale steps
// every 0.03 s while fading from maxAlpha, starts over, moves with each shot, and stops after the win.
#include "game/level/last_touch_controller.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_harness.h"

namespace {

using game::LastTouchController;

class LastTouchTest : public ::testing::Test {
 protected:
  LastTouchController& MakeMarker(float templateScale) {
    engine::SceneObject* o = harness_.engine().Instantiate(engine::TemplateRef{"touchMarker"});
    EXPECT_NE(o, nullptr);
    o->transform().SetLocalScale({templateScale, templateScale, templateScale});
    auto& marker = *o->GetComponent<LastTouchController>();
    EXPECT_NE(marker.sr.get(), nullptr) << "the template names the marker's sprite";
    return marker;
  }
  // The X scale after each step of the pulse, read every frame and kept when it changes, for the given frames.
  std::vector<float> Steps(LastTouchController& marker, int frames) {
    std::vector<float> scales{marker.transform().localScale().x};
    for (int i = 0; i < frames; ++i) {
      harness_.Step();
      const float x = marker.transform().localScale().x;
      if (x != scales.back()) scales.push_back(x);
    }
    return scales;
  }

  testing_support::EngineHarness harness_;
};

TEST_F(LastTouchTest, APulseGrowsInTwentyStepsFadesInTenAndStartsOver) {
  LastTouchController& marker = MakeMarker(2);
  marker.Init();
  EXPECT_FLOAT_EQ(marker.actualScale, 1);
  EXPECT_FLOAT_EQ(marker.actualMaxScale, 3);
  // The first step is taken at once.
  EXPECT_NEAR(marker.transform().localScale().x, 1.1f, 1e-5f);
  EXPECT_NEAR(marker.transform().localScale().z, 1, 1e-5f) << "Z stays at the start scale";
  EXPECT_NEAR(marker.sr->color().a, 0.45f, 1e-5f);

  std::vector<float> scales = Steps(marker, 2 * 21);  // a step every 0.03 s: every second frame
  ASSERT_GE(scales.size(), 21u);
  for (size_t i = 0; i < 20; ++i)
    EXPECT_NEAR(scales[i], 1.1f + 0.1f * static_cast<float>(i), 1e-4f) << i;
  EXPECT_NEAR(scales[20], 1.1f, 1e-4f) << "at full size it starts over";

  // Ten steps into a pulse the marker is transparent.
  marker.ChangePosition(4, -1);
  EXPECT_FLOAT_EQ(marker.transform().position().x, 4);
  EXPECT_FLOAT_EQ(marker.transform().position().y, -1);
  EXPECT_NEAR(marker.transform().localScale().x, 1.1f, 1e-5f) << "a move starts a new pulse";
  Steps(marker, 2 * 9);
  EXPECT_NEAR(marker.sr->color().a, 0, 1e-4f);
}

TEST_F(LastTouchTest, AfterTheWinThePulseFinishesAndNoneFollows) {
  LastTouchController& marker = MakeMarker(1);
  marker.Init();
  harness_.Step(10);
  marker.activeTouch = false;
  Steps(marker, 60);
  EXPECT_NEAR(marker.transform().localScale().x, 1.5f, 1e-4f);
  marker.ChangePosition(1, 1);
  EXPECT_NEAR(marker.transform().localScale().x, 1.5f, 1e-4f) << "a move after the win starts nothing";
}

}  // namespace
