// The program from the outside: short headless runs of the real binary on fresh data directories, checking
// where a launch ends, what it leaves in the store, how it treats an unreadable store and a broken scene
// file, and that bad arguments are refused.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/key_value_store.h"
#include "tests/support/engine_harness.h"
#include "tests/support/game_binary.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::Summary;
using testing_support::TempDir;

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with its own temporary
// folder and no store. Launches within one test share data(), which is how a second start is
// played.
class BootTest : public ::testing::Test {
 protected:
  // Nothing in the fixture creates this folder; a test that plants a file in it before the first
  // launch has to make it first.
  fs::path data() const { return temp_.path() / "data"; }
  fs::path scratch() const { return temp_.path(); }

  // The extra arguments follow the common ones. The frame count gives the run an end: a headless
  // launch with neither frames nor input is refused, as BadArgumentsAreRefused checks.
  RunResult Run(std::vector<std::string> extra, int frames = 120) {
    std::vector<std::string> args = {"--headless", "--data-dir",           data().string(),
                                     "--frames",   std::to_string(frames), "--summary"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(scratch(), args);
  }

  nlohmann::json Prefs() { return testing_support::Prefs(scratch(), data()); }

  // Holds after exactly one launch on a fresh folder. After a second one START_COUNT_KEY is 2 and
  // the second-start key exists, so the checks here would fail.
  static void ExpectFirstStartKeys(const nlohmann::json& prefs) {
    for (const char* key : {"inited", "room_1", "currentRoom", "currentLevelKey", "c1-1", "START_COUNT_KEY",
                            "TIMES_GAME_STARTED_KEY"}) {
      SCOPED_TRACE(key);
      // The default of -1 makes a missing key fail just like a wrong value, and the trace names
      // the key.
      EXPECT_EQ(prefs.value(key, -1), 1);
    }
    // A GUID in text form is 32 hexadecimal digits and 4 hyphens, 36 characters.
    EXPECT_EQ(prefs.value("HASH_DEVICE_KEY", std::string()).size(), 36u);
    EXPECT_FALSE(prefs.contains("GAME_WAS_STARTED_SECOND_TIME_KEY"));
  }

  TempDir temp_;
};

TEST_F(BootTest, FirstLaunchShowsTheConsentScreen) {
  RunResult r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json summary = Summary(r);
  EXPECT_EQ(summary.value("scene", ""), "_GDPR") << r.out;
  EXPECT_EQ(summary.value("frames", 0), 120);
  nlohmann::json prefs = Prefs();
  ExpectFirstStartKeys(prefs);
  // Showing the screen must not count as consent, or the next launch would skip it.
  EXPECT_FALSE(prefs.contains("CONSENT_PANEL_SHOWN_KEY"));
}

// The first launch creates the store, the test writes the consent key in the player's place, and
// the second launch must then pass the consent screen by.
TEST_F(BootTest, OnceConsentIsStoredTheLaunchGoesToTheLogo) {
  ASSERT_EQ(Run({}).exitCode, 0);
  {
    // The inner block closes the store before the game opens the same file in its own process.
    engine::KeyValueStore store(data() / "prefs.sqlite");
    store.SetInt("CONSENT_PANEL_SHOWN_KEY", 1);
    ASSERT_TRUE(store.Save());
  }
  RunResult r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Summary(r).value("scene", ""), "_QuorvaneLogo") << r.out;
  nlohmann::json prefs = Prefs();
  // A count of 2 shows that the second launch read the first one's store and did not start a new
  // one.
  EXPECT_EQ(prefs.value("START_COUNT_KEY", 0), 2);
  EXPECT_EQ(prefs.value("GAME_WAS_STARTED_SECOND_TIME_KEY", 0), 1);
}

// Here the game itself writes the consent key, on its very first launch, and the other first-start
// keys must come out the same as without the option.
TEST_F(BootTest, PrisonBuildSkipsTheConsentScreenAndRemembersIt) {
  RunResult r = Run({"--prison-build"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Summary(r).value("scene", ""), "_QuorvaneLogo") << r.out;
  nlohmann::json prefs = Prefs();
  EXPECT_EQ(prefs.value("CONSENT_PANEL_SHOWN_KEY", 0), 1);
  ExpectFirstStartKeys(prefs);
}

TEST_F(BootTest, AnUnreadableStoreIsSetAsideNotLost) {
  fs::create_directories(data());
  const std::string garbage = "this is not a save store\n\x01\x02\x03";
  // Binary mode keeps the newline as one byte for the comparison below. The unnamed stream closes
  // at the end of the statement, so the whole file is on disk before the game starts.
  std::ofstream(data() / "prefs.sqlite", std::ios::binary) << garbage;

  RunResult r = Run({}, 30);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Summary(r).value("scene", ""), "_GDPR");
  EXPECT_NE(r.err.find("moved to"), std::string::npos) << r.err;

  std::vector<fs::path> setAside;
  for (const auto& entry : fs::directory_iterator(data())) {
    const std::string name = entry.path().filename().string();
    // The new name is not fixed here beyond its beginning. The -wal and -shm files are SQLite's
    // own companions of the live store, so they are not counted as set aside.
    if (name.starts_with("prefs.sqlite") && name != "prefs.sqlite" && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      setAside.push_back(entry.path());
  }
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(testing_support::ReadBytes(setAside.front()), garbage) << "the old file is kept byte for byte";
  EXPECT_NE(r.err.find(setAside.front().filename().string()), std::string::npos)
      << "the message names where it went: " << r.err;
  // The run has gone on with a new store, filled as on any first start.
  ExpectFirstStartKeys(Prefs());
}

// Each case must end with exit code 2 and a message, before the game touches its data folder.
TEST_F(BootTest, BadArgumentsAreRefused) {
  const fs::path badScript = scratch() / "bad_input.json";
  std::ofstream(badScript) << R"({"events": [{"frame": 3, "type": "jump"}]})";
  const fs::path dir = data();
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"frames not a number", {"--headless", "--data-dir", dir.string(), "--frames", "x"}},
      {"no frames at all", {"--headless", "--data-dir", dir.string(), "--frames", "0"}},
      {"headless with nothing to run", {"--headless", "--data-dir", dir.string()}},
      {"input event of an unknown type", {"--headless", "--data-dir", dir.string(), "--input", badScript.string()}},
      {"unknown option", {"--headless", "--data-dir", dir.string(), "--frames", "10", "--no-such-thing"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunGame(scratch(), c.args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_FALSE(r.err.empty()) << "a refusal says why";
  }
  // The cases share one data folder, so a single look after the loop covers them all.
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "a refused run starts nothing";
}

TEST_F(BootTest, ABrokenSceneFileIsReportedWithFileObjectAndField) {
  const fs::path content = temp_.path() / "content";
  // Works on a copy, since the next step overwrites a scene file and the real content must stay as
  // it is.
  fs::copy(GRUMBLENOOK_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content / "scenes" / "_GDPR.json")
      << R"({"objects": [{"name": "ConsentScreen", "components": [{"type": "GDPR", "okDelayy": 2}]}]})";

  RunResult r = Run({"--content", content.string()}, 30);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The misspelt field "okDelayy" must be reported together with its file and object, yet the exit
  // code above is 0: a bad field does not stop the run.
  for (const char* part : {"scenes/_GDPR.json", "ConsentScreen", "okDelayy"}) {
    EXPECT_NE(r.err.find(part), std::string::npos) << part << " missing from: " << r.err;
  }
  EXPECT_TRUE(Summary(r).is_object()) << "the run goes on to its end: " << r.out;
}

TEST_F(BootTest, StartingInAnotherSceneBringsTheBootSceneInFirst) {
  RunResult r = Run({"--scene", "_GDPR"}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Summary(r).value("scene", ""), "_GDPR") << r.out;
  // This message serves as the sign that the boot scene's root object ran, although the launch
  // asked for another scene.
  EXPECT_NE(r.err.find("Eliminator levels count: "), std::string::npos) << "the root object has counted: " << r.err;
  nlohmann::json prefs = Prefs();
  ExpectFirstStartKeys(prefs);
}

}  // namespace
