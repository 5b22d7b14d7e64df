/*
 * Checks where user data goes by default and what constructing a UserPaths does on disk. The first
 * test steers the default through environment variables; the second gives explicit folders, one
 * that can be created and two that cannot.
 */
#include "engine/io/user_paths.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(UserPathsTest, DefaultFolderUsesOnlyAnAbsoluteXdgDataHome) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const std::vector<Case> cases = {
      {"absolute XDG_DATA_HOME", "/srv/data", "/srv/data/grumblenook"},
      {"relative XDG_DATA_HOME is ignored", "relative/data", "/home/pip/.local/share/grumblenook"},
      {"empty XDG_DATA_HOME is ignored", "", "/home/pip/.local/share/grumblenook"},
      {"no XDG_DATA_HOME", std::nullopt, "/home/pip/.local/share/grumblenook"},
  };
  // HOME is pinned so that the fallback cases have a known answer,
  // /home/pip/.local/share/grumblenook.
  const ScopedEnv home("HOME", "/home/pip");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(UserPaths::DefaultDataDirectory(), c.expected);
  }
}

TEST(UserPathsTest, CreatesTheFolderAndNamesItWhenItCannot) {
  TempDir dir;
  const UserPaths paths(dir.path() / "a" / "b");
  EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
  EXPECT_EQ(paths.storeFile(), dir.path() / "a" / "b" / "prefs.sqlite");

  testing_support::WriteBytes(dir.path() / "blocker", "a file, not a folder");
  // Two ways to fail: the path itself is a file, or its parent is one.
  for (const fs::path& blocked : {dir.path() / "blocker", dir.path() / "blocker" / "data"}) {
    try {
      const UserPaths refused(blocked);
      ADD_FAILURE() << "no error for " << blocked;
    } catch (const std::runtime_error& e) {
      // std::filesystem::filesystem_error is a runtime_error too and lands here, so the message
      // must name the folder whichever of them is thrown.
      EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
