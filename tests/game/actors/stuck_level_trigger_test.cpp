// The stuck flow in a real level scene of the game's content: a plank falls into the level's stuck trigger, which
// starts the level controller's stuck check through the call bound in the scene; the stuck box opens only on a level
// never passed while the stuck monster lives, reports the stuck event, and closing it gives the level back.
#include "game/actors/stuck_level_trigger.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "game/actors/monstr_controller.h"
#include "game/game.h"
#include "game/level/cannon_controller.h"
#include "game/level/level_controller.h"
#include "game/menus/message_box_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_enums.h"
#include "game/shell/game_manager.h"
#include "tests/app/levels/fixture_content.h"
#include "tests/game/log_capture.h"
#include "tests/support/engine_harness.h"

namespace {

using game::GameState;
using game::LevelState;
using testing_support::kSecond;

// Runs level 1-19 of the fixture content for one test case. Members are destroyed in reverse
// order, so the harness and its engine go before the folder they read from; keep content_ declared
// first.
class StuckLevel {
 public:
  StuckLevel() {
    // The content must be on disk before the harness is built on its path.
    levels_test::WriteFixtureContent(content_.path(), {{"stuck_trigger", "1-19"}});
    testing_support::HarnessOptions options;
    options.content = content_.path();
    harness_ = std::make_unique<testing_support::EngineHarness>(options);
    // The handle is null until the level scene has its controller, so it is tested before
    // started() is asked.
    const auto levelStarted = [] { return Level() && Level()->started(); };
    // A fatal gtest assertion cannot be used in a constructor, so the outcome is kept for the test
    // to assert. If StartRun fails, no frames are stepped.
    started_ = game::StartRun(engine(), {.debug = true}, "1-19") && harness_->StepUntil(levelStarted, 2 * kSecond);
  }
  static game::LevelController* Level() { return game::LevelController::levelController.get(); }
  engine::Engine& engine() { return harness_->engine(); }
  testing_support::EngineHarness& harness() { return *harness_; }
  bool started() const { return started_; }
  engine::SceneObject* Find(const char* name) { return engine().world().Find(name); }

 private:
  testing_support::TempDir content_;
  std::unique_ptr<testing_support::EngineHarness> harness_;
  bool started_ = false;
};

// Compares whole lines, so a longer line that merely contains the event's name does not count.
bool SentStuckEvent(const test::LogCapture& log) {
  for (const std::string& line : log.lines())
    if (line == "game event STUCK_ON_1_19_LEVEL") return true;
  return false;
}

TEST(StuckLevelTriggerTest, TheBoxOpensOnlyOnALevelNeverPassedWhileTheStuckMonsterLives) {
  struct Case {
    const char* name;
    LevelState stored;
    bool killStuckMonster;
    bool boxOpens;
  };
  const Case cases[] = {
      {"never passed, the stuck monster alive", LevelState::OPENED, false, true},
      {"passed before", LevelState::PASSED_3, false, false},
      {"the stuck monster dies before the check", LevelState::OPENED, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps an event sent in one from counting in the next.
    test::LogCapture log;
    StuckLevel run;
    ASSERT_TRUE(run.started());
    // The level is already running here, so the stored state has to be in place before the delayed
    // check reads it.
    run.engine().store().SetInt(game::Constants::LevelKey(1, 19), static_cast<int>(c.stored));
    ASSERT_NE(run.Find("stuckLevelTrigger"), nullptr);

    // The plank drops into the trigger well within a second; the trigger fires once and goes.
    ASSERT_TRUE(run.harness().StepUntil([&] { return run.Find("stuckLevelTrigger") == nullptr; }, kSecond));
    // Killed after the trigger has fired but before the delay has run out, so the check is already
    // under way when the monster dies.
    if (c.killStuckMonster) run.Find("monster1 (1)")->GetComponent<game::MonstrController>()->Explode(nullptr);
    run.harness().Step(kSecond + 10);  // past delayBeforeCheckStuck

    game::LevelController* level = StuckLevel::Level();
    ASSERT_NE(level, nullptr);
    // The box, the pause and the event go together: the first case must show all three, the other
    // two none.
    EXPECT_EQ(level->stuckMessageBox.get() != nullptr, c.boxOpens);
    EXPECT_EQ(game::GameManager::Instance().gameState == GameState::PAUSE, c.boxOpens);
    EXPECT_EQ(SentStuckEvent(log), c.boxOpens);
    EXPECT_FALSE(level->IsLevelPassed());
    if (!c.boxOpens) continue;

    EXPECT_FALSE(level->cannon()->canControl) << "the cannon is locked under the box";
    run.harness().Step(kSecond);  // the box drops down in real time
    run.harness().ClickUi("Close");
    // Closing happens in two stages. The level's handle is cleared and the game state returns at
    // once, while the box object is still sliding away; the cannon is checked only after another
    // second.
    EXPECT_EQ(level->stuckMessageBox.get(), nullptr);
    EXPECT_EQ(game::GameManager::Instance().gameState, GameState::LEVEL);
    run.harness().Step(kSecond);
    EXPECT_TRUE(level->cannon()->canControl) << "free again once the box has closed";
    EXPECT_EQ(run.Find("StuckMessageBox"), nullptr) << "slid up and gone";
  }
}

// Uses a bare engine with objects made from templates, so no level controller is needed for the
// trigger to fire and go.
TEST(StuckLevelTriggerTest, OtherBodiesPassThroughAndATriggerWithNoCallsStillGoes) {
  testing_support::EngineHarness harness;
  engine::Engine& engine = harness.engine();
  engine::SceneObject* trigger = engine.Instantiate(engine::TemplateRef{"stuckLevelTrigger"}, engine::Vec3{0, 0, 0});
  engine::SceneObject* awaited = engine.Instantiate(engine::TemplateRef{"plank"}, engine::Vec3{0, 3, 0});
  engine::SceneObject* other = engine.Instantiate(engine::TemplateRef{"plank"}, engine::Vec3{0, 1, 0});
  ASSERT_TRUE(trigger && awaited && other);
  // Set before the first step, so neither plank can reach the trigger while it still awaits
  // nothing.
  trigger->GetComponent<game::StuckLevelTrigger>()->waitForCollider = awaited->GetComponent<engine::Collider>();
  // The trigger destroys itself when it fires, so it is watched through a weak handle instead of
  // the raw pointer.
  engine::Ref<engine::SceneObject> watched(trigger);
  // Both planks fall alike from heights 1 and 3, so when the first is at -0.2 the awaited one is
  // still near 1.8, above the trigger.
  harness.StepUntil([&] { return other->transform().position().y < -0.2f; }, kSecond);
  EXPECT_TRUE(watched) << "the first plank through is not the awaited one";
  EXPECT_TRUE(harness.StepUntil([&] { return !watched; }, kSecond)) << "the awaited plank fires it";
}

}  // namespace
