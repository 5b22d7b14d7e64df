// The shell's helpers: the camera size for a screen, the level tables counted from the scene list, and the
// progress questions asked of the save store through the root object's tables.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/project.h"
#include "engine/io/key_value_store.h"
#include "game/game.h"
#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "game/shell/utils.h"
#include "tests/support/engine_harness.h"

using game::LevelState;
using testing_support::EngineHarness;

namespace {

struct CameraCase {
  int width, height;
  float size;
};

TEST(GetSizeForCameraTest, KeepsTheVisibleWidthBetweenTheBounds) {
  const CameraCase cases[] = {
      {1920, 1080, 4.61f},     // 16:9 sits on the lower bound
      {2400, 1080, 4.61f},     // wider screens keep the bound and show more at the sides
      {1024, 768, 6.146667f},  // 4:3 is just under the cap
      {1080, 1080, 6.15f},     // square is capped
      {768, 1024, 6.15f},      // portrait too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_NEAR(game::Utils::GetSizeForCamera(c.width, c.height), c.size, 1e-4f);
  }
}

std::vector<engine::SceneEntry> SceneEntries(const std::vector<std::string>& paths) {
  std::vector<engine::SceneEntry> out;
  for (const auto& p : paths)
    out.push_back(engine::Project::EntryFor(p));
  return out;
}

// Rooms 1 and 2 of a build: 1-1..1-20, 2-1..2-5 and 2-7 (2-6 is missing, the room still counts to 7).
std::vector<std::string> TwoRooms() {
  std::vector<std::string> paths = {"scenes/_boot.json"};
  for (int level = 1; level <= 20; ++level)
    paths.push_back("scenes/1-" + std::to_string(level) + ".json");
  for (int level = 1; level <= 5; ++level)
    paths.push_back("scenes/2-" + std::to_string(level) + ".json");
  paths.push_back("scenes/2-7.json");
  return paths;
}

TEST(CountLevelsTest, CountsRoomLevelsByTheirHighestNumberAndEliminatorLevels) {
  auto paths = TwoRooms();
  game::LevelTables rooms = game::Utils::CountLevels(SceneEntries(paths));
  EXPECT_EQ(rooms.roomsWithLevelCount, (std::map<int, int>{{1, 20}, {2, 7}}));
  EXPECT_EQ(rooms.cannonLevelCount, 26);
  EXPECT_EQ(rooms.eliminatorLevelCount, 0);

  for (int n = 1; n <= 3; ++n)
    paths.push_back("scenesEliminator/E" + std::to_string(n) + ".json");
  game::LevelTables withEliminator = game::Utils::CountLevels(SceneEntries(paths));
  EXPECT_EQ(withEliminator.eliminatorLevelCount, 3);
  EXPECT_EQ(withEliminator.cannonLevelCount, 26);
  EXPECT_EQ(withEliminator.roomsWithLevelCount, rooms.roomsWithLevelCount);
}

TEST(CountLevelsTest, OrderOfTheListDoesNotMatter) {
  game::LevelTables t =
      game::Utils::CountLevels(SceneEntries({"scenes/3-9.json", "scenes/3-2.json", "scenes/10-1.json"}));
  EXPECT_EQ(t.roomsWithLevelCount, (std::map<int, int>{{3, 9}, {10, 1}}));
  EXPECT_EQ(t.cannonLevelCount, 3);
}

TEST(CountLevelsTest, IgnoresScenesThatAreNotLevels) {
  auto paths = TwoRooms();
  for (const char* p : {"scenes/_mainMenu.json", "scenes/_levelSelector.json", "scenes/1-2-3.json", "scenes/a-b.json",
                        "scenes/1-x.json", "scenes/-5.json", "scenes/E4.json", "scenesEliminator/Bonus.json",
                        "other/4-1.json", "scenesEliminatorE5.json"}) {
    paths.push_back(p);
  }
  game::LevelTables t = game::Utils::CountLevels(SceneEntries(paths));
  EXPECT_EQ(t.roomsWithLevelCount, (std::map<int, int>{{1, 20}, {2, 7}}));
  EXPECT_EQ(t.cannonLevelCount, 26);
  EXPECT_EQ(t.eliminatorLevelCount, 0);
}

struct PlainCase {
  const char* name;
  int number;
  const char* type;
};

TEST(GetPlainLevelNumberTest, NumbersRoomLevelsTwentyToARoom) {
  const PlainCase cases[] = {
      {"3-7", 47, "cannon"}, {"1-1", 1, "cannon"},        {"7-20", 140, "cannon"}, {"E12", 12, "puzzle"},
      {"E1", 1, "puzzle"},   {"_mainMenu", 0, "nolevel"}, {"_boot", 0, "nolevel"}, {"_QuorvaneLogo", 0, "nolevel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game::Utils::GetPlainLevelNumber(c.name), (std::pair<int, std::string>{c.number, c.type}));
  }
}

// The progress questions read the root object's tables; these tests set the tables by hand on a real root.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(harness_.engine(), {}, std::nullopt));
    root_ = game::InitGame::Instance.get();
    ASSERT_NE(root_, nullptr);
  }
  engine::KeyValueStore& store() { return harness_.engine().store(); }

  EngineHarness harness_;
  game::InitGame* root_ = nullptr;
};

TEST_F(ProgressTest, CheckStateLevelsOfRoomNeedsEveryLevelAtTheState) {
  root_->roomsWithLevelCount = {{1, 3}, {2, 2}, {3, 0}};
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
           {"c1-1", 4}, {"c1-2", 5}, {"c1-3", 4}, {"c2-1", 2}, {"c5-1", 3}, {"c6-1", 0}}) {
    store().SetInt(key, value);
  }
  struct Case {
    const char* room;
    LevelState state;
    bool expected;
  };
  const Case cases[] = {
      {"1", LevelState::PASSED_3, true},
      {"1", LevelState::PASSED_4, false},  // c1-1 and c1-3 have no medal
      {"2", LevelState::PASSED_1, false},  // c2-2 was never written
      {"2", LevelState::CLOSED, false},    // ... and a missing key fails even the lowest state
      {"3", LevelState::PASSED_4, true},   // a room of no levels has nothing left to pass
      {"5", LevelState::PASSED_2, true},   // not in the tables: level 1 only
      {"5", LevelState::PASSED_3, false},
      {"6", LevelState::CLOSED, true},  // level 1 stored as 0 is there,
                                        // and 0 is at least CLOSED
      {"4", LevelState::CLOSED, false},
      {"abc", LevelState::CLOSED, false},
      {"", LevelState::CLOSED, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("room \"") + c.room + "\", state " + std::to_string(static_cast<int>(c.state)));
    EXPECT_EQ(game::Utils::CheckStateLevelsOfRoom(c.room, c.state), c.expected);
  }
}

TEST_F(ProgressTest, SkullsAndMedalsCountOnlyLevelsOfTheFirstSevenRooms) {
  root_->roomsWithLevelCount = {{1, 4}, {2, 2}, {8, 1}};
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, int>>{{"c1-1", 2},
                                                {"c1-2", 3},
                                                {"c1-3", 4},
                                                {"c1-4", 5},
                                                {"c2-1", 1},
                                                {"c2-2", 0},
                                                {"c1-5", 5},     // beyond the room's level count
                                                {"c8-1", 5}}) {  // a room past the last one
    store().SetInt(key, value);
  }
  EXPECT_EQ(game::Utils::HowMuchScullsAndPechatsEarned(), (std::pair<int, int>{9, 1}));

  root_->roomsWithLevelCount.clear();
  EXPECT_EQ(game::Utils::HowMuchScullsAndPechatsEarned(), (std::pair<int, int>{0, 0}))
      << "only levels the build has are counted";
}

TEST_F(ProgressTest, PassedEliminatorLevelsCountsLevelsAboveOpened) {
  root_->eliminatorLevelCount = 4;
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, int>>{{"e1", 2}, {"e2", 2}, {"e3", 1}, {"e5", 2}}) {
    store().SetInt(key, value);
  }
  EXPECT_EQ(game::Utils::PassedEliminatorLevels(), 2) << "e3 is only opened, e4 missing, e5 beyond the build";
  store().SetInt("e4", 2);
  EXPECT_EQ(game::Utils::PassedEliminatorLevels(), 3);
}

TEST_F(ProgressTest, DeviceIdIsMadeOnceAndKept) {
  const std::string id = game::Utils::getNumOfThis();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(game::Utils::getNumOfThis(), id);
  store().DeleteKey(game::Constants::HASH_DEVICE_KEY);
  const std::string next = game::Utils::getNumOfThis();
  EXPECT_NE(next, id) << "a missing id is made anew, at random";
  EXPECT_EQ(store().GetString(game::Constants::HASH_DEVICE_KEY), next);
}

}  // namespace
