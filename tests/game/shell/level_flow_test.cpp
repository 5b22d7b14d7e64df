// The game manager's side of a won level, on real level scenes: what a pass stores (first pass, a worse replay,
// the last level of a room, skips, Eliminator levels) and where the player goes next. Past the levels this build
// has, the player is told that more are coming and led on to a screen with a way on, never to a scene the build
// lacks nor to a screen left black.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/ui/image.h"
#include "game/level/cannon_controller.h"
#include "game/localization/localization.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/message_box_controller.h"
#include "game/menus/room_selector_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading_screen_controller.h"
#include "tests/game/level/level_scene_fixture.h"
#include "tests/game/log_capture.h"

using game::GameManager;
using game::LevelState;
using level_test::LevelRun;
using level_test::Post;

namespace {

using testing_support::kSecond;

bool CoverGone() {
  game::LoadingScreenController* cover = game::LoadingScreenController::Instance.get();
  return cover && !cover->background->enabled();
}

// The "more levels are coming" box, or nullptr.
game::MessageBoxController* LevelsComingBox(LevelRun& run) {
  for (game::MessageBoxController* box : run.engine().world().FindObjectsOfType<game::MessageBoxController>()) {
    if (box->object().name() == "LevelsComingMessage") return box;
  }
  return nullptr;
}

bool MentionsScene(const std::vector<std::string>& errors, const std::string& scene) {
  for (const auto& e : errors) {
    if (e.find("\"" + scene + "\"") != std::string::npos) return true;
  }
  return false;
}

TEST(LevelFlowTest, AFirstPassStoresTheResultAndOpensTheNextLevel) {
  LevelRun run({{"1-1", {.monsters = 1}}, {"1-2", {}}, {"1-3", {}}}, "1-1");
  ASSERT_TRUE(run.started());
  run.Shoot(1);
  run.Kill("Monster0");
  GameManager& gm = GameManager::Instance();
  EXPECT_TRUE(gm.resultWasImproved);
  EXPECT_EQ(run.level()->earnedLevelState, LevelState::PASSED_4);
  EXPECT_EQ(gm.tempPreviousRoomNum, 1);
  EXPECT_EQ(gm.tempPreviousLevelNum, 1);
  EXPECT_EQ(gm.totalMonstersKilled, 0) << "handed over to the store";
  {
    // What a second reader of the file sees: the pass was saved, not only set.
    engine::KeyValueStore saved(run.harness().dataDir() / "prefs.sqlite");
    EXPECT_EQ(saved.GetInt("c1-1"), 5);
    EXPECT_EQ(saved.GetInt("c1-2"), 1);
    EXPECT_EQ(saved.GetInt("currentLevelKey"), 2);
    EXPECT_EQ(saved.GetInt("TOTAL_MONSTERS_KILLED_KEY"), 1);
    EXPECT_EQ(saved.GetInt("c1-3"), 0) << "only the next level opens";
  }
  Post(game::Constants::NEXT_LEVEL_NOTIFY);
  EXPECT_TRUE(run.WaitForLevel("1-2", kSecond)) << "ended in " << run.scene();
}

TEST(LevelFlowTest, AWorseReplayKeepsTheStoredStateButStillMovesOn) {
  LevelRun run({{"1-1", {.monsters = 1}}, {"1-2", {}}}, "1-1");
  ASSERT_TRUE(run.started());
  run.store().SetInt("c1-1", static_cast<int>(LevelState::PASSED_3));
  run.store().SetInt("c1-2", static_cast<int>(LevelState::PASSED_2));
  run.Shoot(6);
  run.Kill("Monster0");
  EXPECT_EQ(run.store().GetInt("c1-1"), static_cast<int>(LevelState::PASSED_3));
  EXPECT_EQ(run.store().GetInt("c1-2"), static_cast<int>(LevelState::PASSED_2)) << "an opened level is not closed";
  EXPECT_FALSE(GameManager::Instance().resultWasImproved);
  EXPECT_EQ(run.level()->earnedLevelState, LevelState::PASSED_1);
  EXPECT_EQ(run.store().GetInt("currentLevelKey"), 2);
}

TEST(LevelFlowTest, TheLastLevelOfARoomCompletesItAndNextNeverAsksForAScreenTheBuildLacks) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, level_test::LevelSpec>> levels;
    const char* level;
    int room;
    int currentRoom;   // after the pass
    bool told;         // the "more levels are coming" box comes first
    bool shift;        // the room selector is to glide on to the next room
    const char* end;   // where Next leads (no boss video in this build)
    int selectorRoom;  // the level selector's room there
  };
  const Case cases[] = {
      {"the last built room", {{"1-1", {}}, {"1-2", {.monsters = 1}}}, "1-2", 1, 2, true, false, "_levelSelector", 1},
      {"a room with a built room after it",
       {{"1-1", {}}, {"1-2", {.monsters = 1}}, {"2-1", {}}},
       "1-2",
       1,
       2,
       false,
       true,
       "_roomSelector",
       1},
      // The final room leads to the win screen, which this build lacks too: its levels then, and nothing is coming.
      {"the final room", {{"1-1", {}}, {"7-1", {.monsters = 1}}}, "7-1", 7, 1, false, false, "_levelSelector", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelRun run(c.levels, c.level);
    ASSERT_TRUE(run.started());
    game::RoomSelectorController::needShiftToNextRoom = false;
    run.Kill("Monster0");
    auto& store = run.store();
    EXPECT_EQ(store.GetInt("room_" + std::to_string(c.room)), 2);
    EXPECT_EQ(store.GetInt("room_" + std::to_string(c.room + 1)), 1);
    EXPECT_EQ(store.GetInt("currentRoom"), c.currentRoom);
    EXPECT_EQ(store.GetInt("currentLevelKey"), 1);

    test::LogCapture log;
    Post(game::Constants::NEXT_LEVEL_NOTIFY);
    if (c.told) {
      run.Step();
      game::MessageBoxController* box = LevelsComingBox(run);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->messageText->text, game::Utils::GetLocalizedString("_loc_moreLevelsComing").text);
      run.Step(kSecond);
      EXPECT_EQ(run.scene(), c.level) << "the box waits for the player";
      run.harness().ClickUi("OkButton");
    }
    EXPECT_EQ(game::RoomSelectorController::needShiftToNextRoom, c.shift);
    ASSERT_TRUE(run.StepUntil([&] { return run.scene() == c.end; }, 2 * kSecond)) << "ended in " << run.scene();
    EXPECT_EQ(game::LevelSelectorController::room, c.selectorRoom);
    EXPECT_TRUE(run.StepUntil(CoverGone, kSecond)) << "the screen is not left under the black cover";
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    if (!c.told) {
      EXPECT_EQ(LevelsComingBox(run), nullptr);
    }
  }
}

TEST(LevelFlowTest, ALevelTheBuildLacksIsNeverAskedForButToldAsComing) {
  LevelRun run({{"1-1", {}}}, "1-1");
  ASSERT_TRUE(run.started());
  run.store().SetInt("currentLevelKey", 5);
  test::LogCapture log;
  run.level()->ResetLevelHandler();
  ASSERT_TRUE(run.StepUntil([&] { return LevelsComingBox(run) != nullptr; }, kSecond));
  run.Step(kSecond);
  run.harness().ClickUi("OkButton");
  ASSERT_TRUE(run.StepUntil([&] { return run.scene() == "_levelSelector"; }, 2 * kSecond)) << run.scene();
  EXPECT_TRUE(run.StepUntil(CoverGone, kSecond));
  EXPECT_FALSE(MentionsScene(log.errors(), "1-5"));
}

TEST(LevelFlowTest, SkipsStoreTheirResultOnlyWhenItIsBetter) {
  struct Case {
    int stored;
    bool skip3;
    int after;
  };
  const Case cases[] = {{1, false, 2}, {4, false, 4}, {4, true, 5}, {1, true, 5}, {5, true, 5}};
  LevelRun run({{"1-1", {}}, {"1-2", {}}}, "1-1");
  ASSERT_TRUE(run.started());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.skip3 ? " skipped with three skulls" : " skipped"));
    run.store().SetInt("c1-1", c.stored);
    run.store().SetInt("currentLevelKey", 1);
    GameManager::Instance().LevelPassed(true, c.skip3);
    EXPECT_EQ(run.store().GetInt("c1-1"), c.after);
    EXPECT_EQ(GameManager::Instance().resultWasImproved, c.after != c.stored);
    EXPECT_EQ(run.store().GetInt("currentLevelKey"), 2);
  }
}

TEST(LevelFlowTest, EliminatorLevelsLeadStraightIntoTheNextOne) {
  struct Case {
    const char* name;
    bool secondLevel;
    int current;      // "currentLevelEliminatorKey" after the pass
    const char* end;  // where the show ends
  };
  const Case cases[] = {
      {"a next level", true, 2, "E2"},
      // The last one leads to the selector, which this build lacks: the main menu then.
      {"the last level", false, 1, "_mainMenu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, level_test::LevelSpec>> levels = {{"E1", {.monsters = 1, .eliminator = true}}};
    if (c.secondLevel) levels.push_back({"E2", {.eliminator = true}});
    LevelRun run(levels, "E1");
    ASSERT_TRUE(run.started());
    EXPECT_EQ(GameManager::openedLevelType, game::OPENED_LEVEL::ELIMINATOR);
    run.Step(kSecond);
    EXPECT_FALSE(run.Find("Cannon")->GetComponent<game::CannonController>()->canControl)
        << "the player never aims in an eliminator level";
    run.Kill("Monster0");
    EXPECT_EQ(run.store().GetInt("e1"), 2);
    EXPECT_EQ(run.store().GetInt("e2"), 1);
    EXPECT_EQ(run.store().GetInt("ELIMINATTOR_WAS_OPENED"), 1);
    EXPECT_EQ(run.store().GetInt("currentLevelEliminatorKey"), c.current);
    game::LevelController* level = run.level();
    ASSERT_TRUE(run.StepUntil([&] { return level->winScreenShowed; }, 10 * kSecond));
    EXPECT_EQ(level->winPanel(), nullptr) << "no win panel between eliminator levels";
    EXPECT_TRUE(run.StepUntil([&] { return run.scene() == c.end; }, kSecond)) << "ended in " << run.scene();
  }
}

}  // namespace
