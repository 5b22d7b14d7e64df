/*
 * Checks how a resource name without an extension becomes a file under a content folder, and how
 * that folder is chosen. The fixture builds a small tree on disk, and a table of names runs
 * through Find, with LoadText checked on the names that must fail. The last test sets up three
 * candidate folders and takes them out of play one by one, so its expectations depend on their
 * order.
 */
#include "engine/io/resources.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteBytes;

// content/ with one file per extension rule, and files outside it that an escaping path would reach.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(content() / "x.xml", "<x/>");
    WriteBytes(content() / "y.txt", "why");
    WriteBytes(content() / "sub" / "z.json", "{}");
    WriteBytes(content() / "plain", "no extension");
    WriteBytes(content() / "plain.xml", "loses to the exact name");
    WriteBytes(content() / "both.xml", "xml first");
    WriteBytes(content() / "both.txt", "txt second");
    fs::create_directories(content() / "folder");
    WriteBytes(content() / "folder.txt", "a folder is not a resource");
    WriteBytes(dir_.path() / "outside.txt", "secret");
  }
  fs::path content() const { return dir_.path() / "content"; }

  TempDir dir_;
};

TEST_F(ResourcesTest, FindsTheFirstMatchingFileAndRefusesPathsOutsideTheRoot) {
  // An absolute path needs its own case because fs::path's operator/ drops the left side when the
  // right side is absolute, so a plain join would leave content/ and reach outside.txt.
  const std::string outsideStem = (dir_.path() / "outside").string();  // outside.txt exists
  struct Case {
    std::string path;
    std::optional<fs::path> expected;  // relative to content/
  };
  // Names that must fail are refused for different reasons: "sub" is a folder with no sub.* file
  // beside it, while "sub/../x" would end at the existing x.xml and is still refused for its ".."
  // step.
  const std::vector<Case> cases = {
      {"x", "x.xml"},
      {"y", "y.txt"},
      {"sub/z", "sub/z.json"},
      {"plain", "plain"},
      {"both", "both.xml"},
      {"folder", "folder.txt"},
      {"missing", std::nullopt},
      {"sub", std::nullopt},
      {"", std::nullopt},
      {"../outside", std::nullopt},
      {"sub/../../outside", std::nullopt},
      {"sub\\..\\..\\outside", std::nullopt},
      {"sub/../x", std::nullopt},
      {outsideStem, std::nullopt},
  };
  const Resources resources(content());
  for (const auto& c : cases) {
    SCOPED_TRACE("resource path \"" + c.path + "\"");
    const auto found = resources.Find(c.path);
    if (c.expected) {
      ASSERT_TRUE(found);
      EXPECT_EQ(*found, content() / *c.expected);
    } else {
      // The streamed *found is evaluated only when the expectation fails, that is, when there is a
      // value to print.
      EXPECT_FALSE(found) << *found;
      EXPECT_FALSE(resources.LoadText(c.path));
    }
  }
}

TEST_F(ResourcesTest, LoadTextReturnsTheWholeFile) {
  const Resources resources(content());
  EXPECT_EQ(resources.LoadText("x"), "<x/>");
  EXPECT_EQ(resources.LoadText("both"), "xml first");
}

// Restores the working directory, which LocateContent falls back to.
class ScopedWorkingDirectory {
 public:
  // old_ is initialised before the body runs, so it holds the folder from before the change.
  explicit ScopedWorkingDirectory(const fs::path& to) : old_(fs::current_path()) { fs::current_path(to); }
  ~ScopedWorkingDirectory() { fs::current_path(old_); }

 private:
  fs::path old_;
};

TEST(LocateContentTest, PrefersTheOverrideThenBesideTheExecutableThenTheWorkingDirectory) {
  TempDir dir;
  const fs::path override = dir.path() / "designer" / "content";
  const fs::path executable = dir.path() / "bin" / "grumblenook";
  const fs::path besideExecutable = dir.path() / "bin" / "content";
  const fs::path working = dir.path() / "cwd";
  const fs::path inWorking = working / "content";
  for (const auto& folder : {override, besideExecutable, inWorking}) {
    fs::create_directories(folder);
  }
  const fs::path nowhere = dir.path() / "nowhere";
  fs::create_directories(nowhere);
  WriteBytes(dir.path() / "a-file", "not a folder");
  // Declared after dir and so destroyed before it: the process has left the temporary tree by the
  // time dir goes.
  const ScopedWorkingDirectory cwd(working);

  EXPECT_EQ(Resources::LocateContent(override, executable), override);
  EXPECT_EQ(Resources::LocateContent(std::nullopt, executable), besideExecutable);
  EXPECT_EQ(Resources::LocateContent(dir.path() / "a-file", executable), besideExecutable);
  EXPECT_EQ(Resources::LocateContent(dir.path() / "missing", executable), besideExecutable);
  EXPECT_EQ(Resources::LocateContent(std::nullopt, nowhere / "grumblenook"), inWorking);
  // fs::remove deletes a folder only if it is empty, as this one is. With it gone no candidate is
  // left, so the same call now finds nothing.
  fs::remove(inWorking);
  EXPECT_EQ(Resources::LocateContent(std::nullopt, nowhere / "grumblenook"), std::nullopt);
}

}  // namespace
}  // namespace engine
