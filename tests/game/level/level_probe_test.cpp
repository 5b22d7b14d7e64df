// The level probe on a real level of every target kind: what it lists before a shot, and what it counts once
// things break, open and die (the solver ranks its candidates by these figures).
#include "game/level/level_probe.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/monstr_controller.h"
#include "game/game.h"
#include "game/level/level_controller.h"
#include "tests/app/levels/fixture_content.h"
#include "tests/support/engine_harness.h"

namespace {

// Every entry must have a "kind": the array is const here, and the JSON library's const operator[]
// does not allow for a missing key.
int Count(const nlohmann::json& targets, const std::string& kind) {
  int n = 0;
  for (const auto& t : targets)
    n += t["kind"] == kind ? 1 : 0;
  return n;
}

TEST(LevelProbeTest, ListsTheTargetsAndCountsWhatBreaksOpensAndDies) {
  // Declared before the harness so that it is destroyed after it, and the content folder outlasts
  // the engine that reads it.
  testing_support::TempDir dir;
  levels_test::WriteFixtureContent(dir.path() / "content", {{"every_target", "1-1"}});
  testing_support::HarnessOptions options;
  options.content = dir.path() / "content";
  testing_support::EngineHarness harness(options);
  engine::Engine& engine = harness.engine();
  ASSERT_TRUE(game::StartRun(engine, {.debug = true}, std::string("1-1")));
  game::LevelProbe probe;
  // Reads the static pointer on each call, since it is null until the level scene has loaded.
  auto level = [] { return game::LevelController::levelController.get(); };
  ASSERT_TRUE(harness.StepUntil(
      [&] {
        // Observes on each check of the wait, so the probe has already seen the level on the frame
        // it starts, before anything can break.
        probe.Observe(engine.world());
        return engine.scenes().activeSceneName() == "1-1" && level() && level()->started();
      },
      240));
  probe.Observe(engine.world());

  nlohmann::json before = probe.Report(engine.world());
  EXPECT_EQ(before["monsters"].size(), 1u) << "the box's monsters are hidden";
  EXPECT_EQ(Count(before["targets"], "breakable"), 1);
  EXPECT_EQ(Count(before["targets"], "box"), 1);
  EXPECT_EQ(Count(before["targets"], "bomb"), 1);
  // Not broken but landed on or tapped: what a trampoline, a button or a blob level is played with.
  EXPECT_EQ(Count(before["targets"], "trampoline"), 1);
  EXPECT_EQ(Count(before["targets"], "button"), 1);
  EXPECT_EQ(Count(before["targets"], "blob"), 1);
  EXPECT_EQ(before["thresholds"]["bombsMedal"], 1);
  EXPECT_EQ(before["damage"]["actorsBroken"], 0);
  EXPECT_EQ(before["cannon"]["pivot"][0], -6.9);

  engine::World& world = engine.world();
  // Breaks the targets directly, without a shot, so the figures do not depend on aim or physics.
  // The bomb is left alone as a check that untouched targets stay listed.
  world.FindObjectOfType<game::DestroyingDynamicObjectController>()->Explode(nullptr);
  world.FindObjectOfType<game::MonsterBoxController>()->Explode(nullptr);
  world.Find("monster1 (1)")->GetComponent<game::MonstrController>()->Explode(nullptr);
  // Half a second for the box to let its monsters out. The probe does not look in between, so a
  // single Observe afterwards must be enough to count all the damage.
  harness.Step(30);
  probe.Observe(engine.world());

  const nlohmann::json after = probe.Report(engine.world());
  EXPECT_EQ(after["damage"]["actorsBroken"], 2) << "the glass and the box; the bomb still lies there";
  // Monsters are counted apart from broken actors: three things were exploded, giving two broken
  // and one killed.
  EXPECT_EQ(after["damage"]["monstersKilled"], 1);
  EXPECT_EQ(Count(after["targets"], "breakable"), 0);
  EXPECT_EQ(Count(after["targets"], "box"), 0);
  EXPECT_EQ(Count(after["targets"], "bomb"), 1);
  EXPECT_EQ(after["monsters"].size(), 4u) << "the box let its four out";
  // One loose monster and four in the box make five, less the one killed. Opening the box does not
  // change the count.
  EXPECT_EQ(game::RunSummary()["monstersLeft"], 4);
}

}  // namespace
