// The game manager on the real content and the real store: what a first and a later start leave on disk, the
// save migration, the levels a grown build opens for an old save, the result of a level, the credits page, the
// current level, and the menus' notifications moving the player between scenes.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/game.h"
#include "game/level/level_controller.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/room_selector_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using game::GameManager;
using game::LevelState;
using game::Constants::LevelKey;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

using Entries = std::map<std::string, engine::KeyValueStore::Value>;
using IntKeys = std::vector<std::pair<std::string, int>>;

fs::path StoreFile(const fs::path& dir) {
  // This has to be the file the engine opens in its data directory. Under another name a seeded
  // save would go unnoticed and each Launch would look like a first start.
  return dir / "prefs.sqlite";
}

// One launch of the game on the data directory: the boot scene and its first frame, then the process "ends".
void Launch(const fs::path& dir, const std::string& version = GRUMBLENOOK_VERSION) {
  HarnessOptions options;
  options.dataDir = dir;
  options.app.version = version;
  // The harness is local to this function, so the whole engine is torn down on return and the file
  // can then be opened by ReadStore, WriteStore or the next Launch. The ASSERT below leaves only
  // this helper when it fails, not the test that called it.
  EngineHarness harness(options);
  ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
  harness.Step();
}

// What the store file holds, read back by a store of our own (so only what was saved counts).
Entries ReadStore(const fs::path& dir) {
  engine::KeyValueStore store(StoreFile(dir));
  return store.Entries();
}

// Sets only the given keys and leaves the others in the file as they are, so it can seed a new
// save or alter one between two launches. It returns void because ASSERT_TRUE can only be used in
// a void function.
void WriteStore(const fs::path& dir, const IntKeys& ints) {
  engine::KeyValueStore store(StoreFile(dir));
  for (const auto& [key, value] : ints)
    store.SetInt(key, value);
  ASSERT_TRUE(store.Save());
}

// Gives nullopt both for a missing key and for a value of another type, so comparing the result
// with a number also checks that an int was stored. A float of 0 does not pass for an int 0.
std::optional<int> IntOf(const Entries& e, const std::string& key) {
  auto it = e.find(key);
  if (it == e.end()) return std::nullopt;
  const int* v = std::get_if<int>(&it->second);
  return v ? std::optional<int>(*v) : std::nullopt;
}

std::string StringOf(const Entries& e, const std::string& key) {
  auto it = e.find(key);
  const std::string* v = it == e.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

// What a first start must leave on disk. The zeros matter as much as the ones: IntOf tells a
// stored 0 from a key that was never written. The migration mark is here too, so a save begun on
// this build is not moved to another room by a later start.
const IntKeys kFirstStartInts = {
    {"inited", 1},
    {"room_1", 1},
    {"currentRoom", 1},
    {"currentLevelKey", 1},
    {"currentLevelEliminatorKey", 1},
    {"c1-1", 1},
    {"SOUND_SETTING_KEY", 1},
    {"MUSIC_SETTING_KEY", 1},
    {"TOTAL_MONSTERS_KILLED_KEY", 0},
    {"COLLECTED_ELIMINATOR_BOMBS_KEY", 0},
    {"RATING_WAS_DONE_KEY", 0},
    {"RATING_WAS_SKIPPED", 0},
    {"LEVELS_PASSED_KEY", 0},
    {"START_COUNT_KEY", 1},
    {"TIMES_GAME_STARTED_KEY", 1},
    {"initForVersion_48_orHigher", 1},
};

TEST(GameManagerStartTest, FirstStartSavesTheInitialProgress) {
  TempDir dir;
  Launch(dir.path());
  const Entries saved = ReadStore(dir.path());
  for (const auto& [key, value] : kFirstStartInts) {
    SCOPED_TRACE(key);
    EXPECT_EQ(IntOf(saved, key), value);
  }
  // This has to be an ASSERT, because at() on the next line throws when the key is missing.
  ASSERT_TRUE(saved.contains("HOURS_SINCE_INSTALL_KEY"));
  EXPECT_EQ(saved.at("HOURS_SINCE_INSTALL_KEY"), engine::KeyValueStore::Value(0.0f)) << "a float, not an int";
  // The id has the textual form of a UUID: lower-case hex digits in groups of 8, 4, 4, 4 and 12.
  // regex_match takes the whole string, so extra characters around it fail as well.
  EXPECT_TRUE(std::regex_match(StringOf(saved, "HASH_DEVICE_KEY"),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
      << StringOf(saved, "HASH_DEVICE_KEY");
  EXPECT_FALSE(saved.contains("GAME_WAS_STARTED_SECOND_TIME_KEY"));
  EXPECT_FALSE(saved.contains("CONSENT_PANEL_SHOWN_KEY")) << "consent is the player's to give";
}

TEST(GameManagerStartTest, LaterStartsCountAndKeepTheProgress) {
  TempDir dir;
  Launch(dir.path());
  // Read before the second launch, so that the comparison below shows the id is made once and then
  // kept, not made anew at each start.
  const std::string id = StringOf(ReadStore(dir.path()), "HASH_DEVICE_KEY");
  // Progress made in the first run must survive: the second start does not initialise again.
  WriteStore(dir.path(), {{"currentRoom", 3}, {"currentLevelKey", 4}, {"c1-1", 5}, {"SOUND_SETTING_KEY", 0}});

  Launch(dir.path());
  Entries saved = ReadStore(dir.path());
  EXPECT_EQ(IntOf(saved, "START_COUNT_KEY"), 2);
  EXPECT_EQ(IntOf(saved, "TIMES_GAME_STARTED_KEY"), 2);
  EXPECT_EQ(IntOf(saved, "GAME_WAS_STARTED_SECOND_TIME_KEY"), 1);
  EXPECT_EQ(StringOf(saved, "HASH_DEVICE_KEY"), id);
  EXPECT_EQ(IntOf(saved, "currentRoom"), 3);
  EXPECT_EQ(IntOf(saved, "currentLevelKey"), 4);
  EXPECT_EQ(IntOf(saved, "c1-1"), 5);
  EXPECT_EQ(IntOf(saved, "SOUND_SETTING_KEY"), 0);

  // A third start tells the counters from the flag: both counts go on to 3, while the second-time
  // key stays at 1.
  Launch(dir.path());
  saved = ReadStore(dir.path());
  EXPECT_EQ(IntOf(saved, "START_COUNT_KEY"), 3);
  EXPECT_EQ(IntOf(saved, "TIMES_GAME_STARTED_KEY"), 3);
  EXPECT_EQ(IntOf(saved, "GAME_WAS_STARTED_SECOND_TIME_KEY"), 1);
}

TEST(GameManagerStartTest, CountersCountFromWhatAnOldSaveHolds) {
  // Saves from before the second counter existed have START_COUNT_KEY but no TIMES_GAME_STARTED_KEY.
  TempDir dir;
  // The stored "inited" makes this a later start, not a first one. Each counter goes on from its
  // own stored value, so 7 becomes 8 while the missing one counts from 0 to 1. Neither is copied
  // from the other.
  WriteStore(dir.path(), {{"inited", 1}, {"START_COUNT_KEY", 7}});
  Launch(dir.path());
  const Entries saved = ReadStore(dir.path());
  EXPECT_EQ(IntOf(saved, "START_COUNT_KEY"), 8);
  EXPECT_EQ(IntOf(saved, "TIMES_GAME_STARTED_KEY"), 1);
}

struct MigrationCase {
  const char* name;
  IntKeys saved;  // besides "inited" = 1: a save made by an older build
  const char* version;
  int room, level;     // current level after the start
  bool migrationMark;  // "initForVersion_48_orHigher" written
};

TEST(GameManagerStartTest, SaveMigrationSendsFinishersOfRoomSixOnOnce) {
  // The move to room 7 needs everything at once: level 6-20 passed (2 or more), the player at room
  // 1 level 1, a build number of at least 48 and no mark yet. Each row that stays put breaks just
  // one of these. The mark is written by any build from 48 on, even when the player is not moved.
  const MigrationCase cases[] = {
      {"room 6 finished with two skulls",
       {{"c6-20", 3}, {"currentRoom", 1}, {"currentLevelKey", 1}},
       "1.4.52",
       7,
       1,
       true},
      {"room 6 finished with one skull",
       {{"c6-20", 2}, {"currentRoom", 1}, {"currentLevelKey", 1}},
       "1.4.52",
       7,
       1,
       true},
      {"first build that migrates", {{"c6-20", 3}, {"currentRoom", 1}, {"currentLevelKey", 1}}, "1.0.48", 7, 1, true},
      {"room 6 last level only opened",
       {{"c6-20", 1}, {"currentRoom", 1}, {"currentLevelKey", 1}},
       "1.4.52",
       1,
       1,
       true},
      {"playing level 2", {{"c6-20", 3}, {"currentRoom", 1}, {"currentLevelKey", 2}}, "1.4.52", 1, 2, true},
      {"playing room 2", {{"c6-20", 3}, {"currentRoom", 2}, {"currentLevelKey", 1}}, "1.4.52", 2, 1, true},
      {"build before 48", {{"c6-20", 3}, {"currentRoom", 1}, {"currentLevelKey", 1}}, "1.0.40", 1, 1, false},
      {"the build number is the third part",
       {{"c6-20", 3}, {"currentRoom", 1}, {"currentLevelKey", 1}},
       "1.48.3",
       1,
       1,
       false},
      {"already migrated",
       {{"c6-20", 3}, {"currentRoom", 1}, {"currentLevelKey", 1}, {"initForVersion_48_orHigher", 1}},
       "1.4.52",
       1,
       1,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    IntKeys seed = c.saved;
    seed.emplace_back("inited", 1);
    WriteStore(dir.path(), seed);
    Launch(dir.path(), c.version);
    const Entries saved = ReadStore(dir.path());
    EXPECT_EQ(IntOf(saved, "currentRoom"), c.room);
    EXPECT_EQ(IntOf(saved, "currentLevelKey"), c.level);
    EXPECT_EQ(saved.contains("initForVersion_48_orHigher"), c.migrationMark);
    // front() relies on each row listing "c6-20" first, so a new row has to begin with it too.
    EXPECT_EQ(IntOf(saved, "c6-20"), c.saved.front().second) << "progress is kept";
  }
}

TEST(GameManagerStartTest, MigrationNeverRunsTwice) {
  TempDir dir;
  WriteStore(dir.path(), {{"inited", 1}, {"c6-20", 4}, {"currentRoom", 1}, {"currentLevelKey", 1}});
  Launch(dir.path());
  ASSERT_EQ(IntOf(ReadStore(dir.path()), "currentRoom"), 7);
  // The player goes back to room 1 on purpose; the next start must leave them there.
  WriteStore(dir.path(), {{"currentRoom", 1}});
  Launch(dir.path());
  EXPECT_EQ(IntOf(ReadStore(dir.path()), "currentRoom"), 1);
  EXPECT_EQ(IntOf(ReadStore(dir.path()), "currentLevelKey"), 1);
}

TEST(GameManagerStartTest, OldBuildsDoNotMigrateButANewerOneLaterDoes) {
  TempDir dir;
  WriteStore(dir.path(), {{"inited", 1}, {"c6-20", 4}, {"currentRoom", 1}, {"currentLevelKey", 1}});
  // A build below 48 leaves no mark, so the save is still open to migration when a newer build
  // first starts on it. 47 and 48 are the two sides of that limit.
  Launch(dir.path(), "1.0.47");
  ASSERT_EQ(IntOf(ReadStore(dir.path()), "currentRoom"), 1);
  Launch(dir.path(), "1.0.48");
  EXPECT_EQ(IntOf(ReadStore(dir.path()), "currentRoom"), 7);
}

// A build that has grown since the save was written: the real content (room 1 with its twelve levels and the real
// level selector) plus stand-ins for levels 1-13 to 1-15 and 2-1.
class GrownBuild {
 public:
  // Works on a copy of the content in a temporary directory, so the real content stays as it is.
  // The directory belongs to this object, which must therefore outlive the harnesses that run on
  // path().
  GrownBuild() {
    fs::copy(GRUMBLENOOK_CONTENT_DIR, content_.path(), fs::copy_options::recursive);
    nlohmann::json project = nlohmann::json::parse(testing_support::ReadBytes(content_.path() / "project.json"));
    // Each added level gets both an entry in the project's scene list and a scene file. The test
    // never loads these scenes, so a single bare object is enough.
    for (const char* level : {"1-13", "1-14", "1-15", "2-1"}) {
      const std::string scene = std::string("scenes/") + level + ".json";
      project["scenes"].push_back(scene);
      testing_support::WriteBytes(content_.path() / scene, R"({"objects": [{"name": "Level"}]})");
    }
    testing_support::WriteBytes(content_.path() / "project.json", project.dump(2));
  }
  const fs::path& path() const { return content_.path(); }

 private:
  TempDir content_;
};

// Matches the whole key, so "c1-13" and "room_2" count as progress while "currentRoom" and "e12"
// do not. The regex is static to be compiled once, not for each key.
bool IsProgressKey(const std::string& key) {
  static const std::regex progress("c[0-9]+-[0-9]+|room_[0-9]+");
  return std::regex_match(key, progress);
}

TEST(GameManagerStartTest, LevelsAddedToARoomOpenAfterTheLastPassedOneAndNothingElseChanges) {
  IntKeys finishedAtTwelve = {{"inited", 1},      {"room_1", 2},          {"room_2", 1},
                              {"currentRoom", 2}, {"currentLevelKey", 1}, {"currentLevelEliminatorKey", 1}};
  // 2 + level % 4 runs through the four passed states: level 1 gets 3, level 2 gets 4, level 3
  // gets 5 and level 4 gets 2. Level 12 gets 2, so the lowest pass of the last old level has to be
  // enough to open 1-13.
  for (int level = 1; level <= 12; ++level)
    finishedAtTwelve.emplace_back(LevelKey(1, level), 2 + level % 4);
  // What the level selector of the twelve-level build wrote for its buttons past the build.
  IntKeys shownPastTheBuild = finishedAtTwelve;
  // A stored 0 is a closed level, just like a missing key. The start must write over it for 1-13
  // and leave 1-14 to 1-20 at 0.
  for (int level = 13; level <= 20; ++level)
    shownPastTheBuild.emplace_back(LevelKey(1, level), 0);
  // Here the player is already past the old end of the room: 1-13 is passed and 1-14 open, so the
  // start has nothing to add.
  IntKeys thirteenPassed = {{"inited", 1}, {"room_1", 1}, {"currentRoom", 1}, {"currentLevelKey", 14}};
  for (int level = 1; level <= 13; ++level)
    thirteenPassed.emplace_back(LevelKey(1, level), 4);
  thirteenPassed.emplace_back("c1-14", 1);
  IntKeys roomTwoNeverOpened = {{"inited", 1}, {"room_1", 2}, {"currentRoom", 2}, {"currentLevelKey", 1}};
  for (int level = 1; level <= 15; ++level)
    roomTwoNeverOpened.emplace_back(LevelKey(1, level), 3);

  struct Case {
    const char* name;
    IntKeys saved;    // empty: a first start
    IntKeys written;  // the level and room keys this start writes
  };
  const Case cases[] = {
      {"room 1 finished at twelve levels", finishedAtTwelve, {{"c1-13", 1}}},
      {"the same, its selector seen", shownPastTheBuild, {{"c1-13", 1}}},
      {"a first start", {}, {{"room_1", 1}, {"c1-1", 1}}},
      {"1-13 already passed", thirteenPassed, {}},
      // Stores written by this game open room 2 together with passing room 1; one without the key is mended.
      {"a passed room before a room with no key", roomTwoNeverOpened, {{"room_2", 1}}},
  };
  const GrownBuild build;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A first start needs a directory with no store file at all, so nothing is written for it, not
    // even an empty store.
    if (!c.saved.empty()) WriteStore(dir.path(), c.saved);
    HarnessOptions options;
    options.content = build.path();
    options.dataDir = dir.path();
    EngineHarness harness(options);
    ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
    harness.Step();

    const Entries after = ReadStore(dir.path());
    // The checks work together. Keys to be written have their new values, saved keys outside that
    // list keep theirs, and no other progress key may appear. A key found in both lists, such as
    // "c1-13" going from 0 to 1, is judged by its new value only.
    const std::map<std::string, int> written(c.written.begin(), c.written.end());
    for (const auto& [key, value] : c.written) {
      EXPECT_EQ(IntOf(after, key), value) << key;
    }
    for (const auto& [key, value] : c.saved) {
      if (!written.contains(key)) {
        EXPECT_EQ(IntOf(after, key), value) << key << " is kept";
      }
    }
    const std::map<std::string, int> saved(c.saved.begin(), c.saved.end());
    // Only progress keys are checked for newcomers, since a start also writes counters, settings
    // and marks that an old save may lack.
    for (const auto& [key, value] : after) {
      if (IsProgressKey(key)) {
        EXPECT_TRUE(saved.contains(key) || written.contains(key)) << key << " was written";
      }
    }

    // The selector offers exactly the levels the store holds as open or passed.
    game::LevelSelectorController::room = 1;
    harness.engine().scenes().Load("_levelSelector");
    ASSERT_TRUE(
        harness.StepUntil([&] { return harness.engine().scenes().activeSceneName() == "_levelSelector"; }, 5));
    harness.Step();
    engine::SceneObject* buttons = harness.engine().world().Find("LevelSelector")->FindChild("Panel20");
    // These three lie around the old end of the room. With room 1 finished at twelve levels, 12 is
    // passed and 13 open, so both buttons work, while 14 has no key, counts as 0 and stays
    // disabled. On a first start all three are disabled.
    for (int level : {12, 13, 14}) {
      const std::string key = LevelKey(1, level);
      const bool open = IntOf(after, key).value_or(0) >= static_cast<int>(LevelState::OPENED);
      EXPECT_EQ(buttons->FindChild(std::to_string(level))->GetComponent<engine::Button>()->IsInteractable(), open)
          << key;
    }
  }
}

TEST(GameManagerEarnedStateTest, FewerBallsEarnMoreAndAThresholdEarnsTheBetterState) {
  struct Case {
    int shots;
    LevelState state;
  };
  // The thresholds used below are 5 for two skulls, 3 for three and 2 for the medal, and each
  // includes its own value: 5 shots still earn two skulls and 6 only one. Zero shots count as the
  // best result.
  const Case cases[] = {
      {9, LevelState::PASSED_1}, {6, LevelState::PASSED_1}, {5, LevelState::PASSED_2}, {4, LevelState::PASSED_2},
      {3, LevelState::PASSED_3}, {2, LevelState::PASSED_4}, {1, LevelState::PASSED_4}, {0, LevelState::PASSED_4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shots) + " balls");
    EXPECT_EQ(GameManager::EarnedState(c.shots, 5, 3, 2), c.state);
  }
  // Thresholds that coincide: the medal wins over three skulls, two skulls over one.
  EXPECT_EQ(GameManager::EarnedState(3, 5, 3, 3), LevelState::PASSED_4);
  // 4 shots meet the limits for two and for three skulls, so the higher state is taken. The medal
  // limit of 1 is not met.
  EXPECT_EQ(GameManager::EarnedState(4, 4, 4, 1), LevelState::PASSED_3);
}

TEST(GameManagerInfoPageTest, LinesFollowTheCreditsFileWithLocalizedTexts) {
  HarnessOptions options;
  // A version given only here, so the text of the version line can come from nowhere but the
  // options.
  options.app.version = "3.1.77";
  EngineHarness harness(options);
  ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
  const auto& lines = GameManager::Instance().infoPageData;

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((fs::path(GRUMBLENOOK_CONTENT_DIR) / "infoText.xml").c_str()));
  std::vector<pugi::xml_node> entries;
  for (const auto& n : doc.select_nodes("//text"))
    entries.push_back(n.node());
  ASSERT_EQ(lines.size(), entries.size());
  ASSERT_FALSE(entries.empty());

  int versionLines = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string type = entries[i].attribute("type").as_string();
    const std::string key = entries[i].attribute("text").as_string();
    SCOPED_TRACE(key);
    // A version entry is shown through the "text" template with the running version as its text.
    // For the other entries the type attribute names the template and the text attribute is a key
    // that gets looked up.
    if (type == "version") {
      ++versionLines;
      EXPECT_EQ(lines[i].templateName, "text");
      EXPECT_EQ(lines[i].text, "v. 3.1.77");
    } else {
      EXPECT_EQ(lines[i].templateName, type);
      EXPECT_NE(lines[i].text, key) << "every credits line has its English text";
      EXPECT_FALSE(lines[i].text.empty());
    }
  }
  EXPECT_EQ(versionLines, 1);
  EXPECT_EQ(lines.front().templateName, "bigTitle");
  EXPECT_EQ(lines.front().text, "Grumblenook");
}

TEST(GameManagerLevelStateTest, CurrentLevelStateFollowsTheKindOfLevelOpened) {
  EngineHarness harness;
  ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
  auto& store = harness.engine().store();
  GameManager& gm = GameManager::Instance();
  // The two level numbers differ on purpose. Taking the eliminator's 4 for a room level would read
  // "c3-4", and taking the room's 5 for an eliminator level would read "e5". Both hold values
  // other than the expected ones, so a mix-up shows.
  store.SetInt("currentRoom", 3);
  store.SetInt("currentLevelKey", 5);
  store.SetInt("currentLevelEliminatorKey", 4);
  store.SetInt("c3-5", 4);
  store.SetInt("e4", 2);
  store.SetInt("c3-4", 5);  // neighbours that must not be read
  store.SetInt("e5", 1);

  GameManager::openedLevelType = game::OPENED_LEVEL::CANNON;
  EXPECT_EQ(gm.GetCurrentLevelState(), LevelState::PASSED_3);
  GameManager::openedLevelType = game::OPENED_LEVEL::ELIMINATOR;
  EXPECT_EQ(gm.GetCurrentLevelState(), LevelState::PASSED_1);

  // The state is read from the store at each call and not kept from the last one, so changing the
  // current level is enough to change the answer.
  store.SetInt("currentLevelEliminatorKey", 9);
  EXPECT_EQ(gm.GetCurrentLevelState(), LevelState::CLOSED) << "a level never written is closed";
  GameManager::openedLevelType = game::OPENED_LEVEL::CANNON;
  store.SetInt("currentLevelKey", 6);
  EXPECT_EQ(gm.GetCurrentLevelState(), LevelState::CLOSED);
}

// The real content with a build of our own: the start-up scenes, empty stand-ins for the screens the menus
// lead to, and one room level (2-15), so that a notification's scene change can be seen.
class GameManagerFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ = temp_.path() / "content";
    // The listed scenes replace or join those of the copied content. The level scene needs a real
    // LevelController, since the tests look for it after the change; the menu scenes are only
    // recognised by name.
    testing_support::CopyGameContentWithScenes(
        content_, {
                      {"scenes/_mainMenu.json", R"({"name": "Screen"})"},
                      {"scenes/_roomSelector.json", R"({"name": "Screen"})"},
                      {"scenes/_levelSelector.json", R"({"name": "Screen"})"},
                      {"scenes/2-15.json", R"({"name": "Level", "components": [{"type": "LevelController"}]})"},
                  });
  }

  HarnessOptions Options() const {
    HarnessOptions options;
    options.content = content_;
    return options;
  }

  TempDir temp_;
  fs::path content_;
};

TEST_F(GameManagerFlowTest, MenuNotificationsLeadToTheirScenes) {
  struct Case {
    const char* notification;
    const char* scene;
  };
  const Case cases[] = {
      {"PLAY_GAME_NOTIFY", "2-15"},
      {"START_LEVEL_NOTIFY", "2-15"},
      {"OPEN_ROOM_SELECTOR_NOTIFY", "_roomSelector"},
      {"BACK_TO_MAIN_MENU_NOTIFY", "_mainMenu"},
      {"BACK_TO_ROOM_SELECTOR_NOTIFY", "_roomSelector"},
      {"ROOM_OPENED_NOTIFY", "_levelSelector"},
      {"BACK_TO_LEVEL_SELECTOR_NOTIFY", "_levelSelector"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notification);
    EngineHarness harness(Options());
    ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
    auto& scenes = harness.engine().scenes();
    // The boot's own scene change has to be over before the notification is posted, so that the
    // change seen afterwards is the one it caused.
    ASSERT_TRUE(harness.StepUntil([&] { return scenes.activeSceneName() == "_GDPR"; }, 5));
    // A first start leaves the player at 1-1. Setting 2-15 shows that the two notifications that
    // open a level take it from the store at the time they are posted.
    harness.engine().store().SetInt("currentRoom", 2);
    harness.engine().store().SetInt("currentLevelKey", 15);

    game::NotificationCenter::getI().postNotification(c.notification);
    // The limit is 90 frames, or 1.5 s, because a scene change may be delayed, as the one after
    // ROOM_OPENED_NOTIFY is.
    EXPECT_TRUE(harness.StepUntil([&] { return scenes.activeSceneName() == c.scene; }, 90))
        << "ended in " << scenes.activeSceneName();
    EXPECT_TRUE(game::InitGame::Instance) << "the root outlives the scene change";
    if (std::string(c.scene) == "2-15") {
      EXPECT_TRUE(game::LevelController::levelController);
    }
  }
}

TEST_F(GameManagerFlowTest, RoomOpenedWaitsATenthOfASecond) {
  EngineHarness harness(Options());
  ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
  harness.Step();
  auto& scenes = harness.engine().scenes();
  game::NotificationCenter::getI().postNotification(game::Constants::ROOM_OPENED_NOTIFY);
  harness.Step(5);  // 5/60 s: not yet
  EXPECT_EQ(scenes.activeSceneName(), "_GDPR");
  EXPECT_TRUE(harness.StepUntil([&] { return scenes.activeSceneName() == "_levelSelector"; }, 60));
}

TEST_F(GameManagerFlowTest, OpeningTheRoomSelectorFromTheMenuSetsTheSelectorsUp) {
  EngineHarness harness(Options());
  ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
  harness.Step();
  harness.engine().store().SetInt("currentRoom", 4);
  // Each value starts as the opposite of what is expected, so a handler that leaves one alone
  // cannot pass.
  game::LevelSelectorController::room = 0;
  game::RoomSelectorController::needShiftToNextRoom = true;
  game::RoomSelectorController::openingRoomSelectorFromMenu = false;

  game::NotificationCenter::getI().postNotification(game::Constants::OPEN_ROOM_SELECTOR_NOTIFY);
  // No frame is run between the post and these checks: the selectors must be set up during the
  // post itself, ahead of the scene that reads them.
  EXPECT_EQ(game::LevelSelectorController::room, 4);
  EXPECT_FALSE(game::RoomSelectorController::needShiftToNextRoom);
  EXPECT_TRUE(game::RoomSelectorController::openingRoomSelectorFromMenu);

  // Back from a level selector: neither shifted on nor "from the menu".
  game::RoomSelectorController::needShiftToNextRoom = true;
  game::NotificationCenter::getI().postNotification(game::Constants::BACK_TO_ROOM_SELECTOR_NOTIFY);
  EXPECT_FALSE(game::RoomSelectorController::needShiftToNextRoom);
  EXPECT_FALSE(game::RoomSelectorController::openingRoomSelectorFromMenu);
}

}  // namespace
