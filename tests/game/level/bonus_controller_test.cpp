// The eliminator bonuses: never collected, a bonus as a level file makes it (with its label and effect) is gone
// before the level's first frame.
#include "game/level/bonus_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "tests/support/engine_harness.h"

namespace {

TEST(BonusControllerTest, ABonusRemovesItselfWithItsLabelAndEffectBeforeTheFirstFrame) {
  testing_support::EngineHarness harness;
  engine::Engine& engine = harness.engine();
  engine::ComponentRegistry& registry = engine.registry();
  engine::SceneObject& bonus = engine.world().CreateObject("bonus");
  bonus.AttachComponent(registry.Create("BonusController"), true);
  engine::SceneObject& label = engine.world().CreateObject("label", &bonus);
  label.AttachComponent(registry.Create("BombsLabelAfterBonusCollectScript"), true);
  label.AttachComponent(registry.Create("CollectedBombDisappearingEffect"), true);
  const engine::Ref<engine::SceneObject> bonusRef(&bonus), labelRef(&label);
  harness.Step();
  EXPECT_FALSE(bonusRef);
  EXPECT_FALSE(labelRef);
}

}  // namespace
