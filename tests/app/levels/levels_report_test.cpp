// grumblenook levels-report on a one-level build, and the splice that puts its table into the levels document.
#include "app/levels/levels_table.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/levels/fixture_content.h"
#include "tests/support/engine_harness.h"
#include "tests/support/game_binary.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// One shot: the pointer goes down at frame 40 and up at frame 42 on the same world point.
constexpr const char* kRecording = R"({"events": [
  {"frame": 40, "type": "down", "world": [1.5, -3.15]}, {"frame": 42, "type": "up", "world": [1.5, -3.15]}]})";

// Runs the command on a build with one level and one recording, then checks its three outputs in
// turn: the CSV file, the table inside the document, and the picture.
TEST(LevelsReportTest, WritesTheRowTheTableAndThePictureAndLeavesTheRestOfTheDocument) {
  TempDir dir;
  const fs::path content = dir.path() / "content", out = dir.path() / "report", doc = dir.path() / "levels.md";
  levels_test::WriteFixtureContent(content, {{"open_monster", "1-1"}});
  // Has to come after WriteFixtureContent, which empties the replays folder.
  WriteBytes(content / "replays" / "1-1.json", kRecording);
  const std::string before = "# Levels\n\nRules first.\n\n", after = "\n\nNotes after.\n";
  // The old table between the markers is there to be replaced; the text before and after them must
  // survive.
  WriteBytes(doc, before + levels::kBeginMarker + "\nan old table\n" + levels::kEndMarker + after);

  // A 2x1 grid makes two shots, and two casual games are asked for, which keeps the run short.
  // Three jobs let the child games overlap.
  const auto run =
      RunGame(dir.path(), {"levels-report", "--content", content.string(), "--out", out.string(), "--doc",
                           doc.string(), "--grid", "2x1", "--casual-games", "2", "--jobs", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  const std::string csv = ReadBytes(out / "levels.csv");
  // The header is compared whole, up to the first line break, because the row check below depends
  // on the order of the columns.
  EXPECT_EQ(
      csv.substr(0, csv.find('\n')),
      "level,room,number,recording_bombs,recording_wins,recording_state,bombs_medal,bombs_3_skulls,"
      "bombs_2_skulls,grid_win_share,grid_shots,casual_win_share,casual_games,casual_bombs_per_win,flat_shot_wins,"
      "flat_shots,objects");
  // The recording's one bomb wins with the medal; the fixture's thresholds are 1, 2 and 3.
  EXPECT_NE(csv.find("\n1-1,1,1,1,1,5,1,2,3,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",2,"), std::string::npos) << "two grid shots, two casual games: " << csv;

  const std::string text = ReadBytes(doc);
  // Comparing both ends of the document shows that the text outside the markers is unchanged,
  // whatever the length of the new table.
  EXPECT_EQ(text.substr(0, before.size()), before);
  EXPECT_EQ(text.substr(text.size() - after.size()), after);
  EXPECT_EQ(text.find("an old table"), std::string::npos);
  EXPECT_NE(text.find("| 1-1 | 1 | 1 / 2 / 3 | medal |"), std::string::npos) << text;

  const std::string png = ReadBytes(out / "levels.png");
  // A PNG file opens with an 8-byte signature whose second to fourth bytes are the letters PNG.
  // The size check comes first because substr throws when it starts beyond the end.
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// One well-ordered pair of markers has its contents replaced, and a document without markers gets
// a new section at its end. A lone, reversed or repeated marker leaves the place unclear, so the
// call must throw.
TEST(LevelsTableTest, TheTableGoesBetweenTheMarkersOrTheDocumentIsLeftAlone) {
  const std::string b = levels::kBeginMarker, e = levels::kEndMarker;
  struct Case {
    const char* name;
    std::string document;  // empty: no file
    std::string expected;  // empty: refused, the file unchanged
  };
  const Case cases[] = {
      {"markers", "a\n" + b + "\nold\n" + e + "\nz\n", "a\n" + b + "\nTABLE\n" + e + "\nz\n"},
      {"no markers: added at the end", "a\n", "a\n\n## Measured levels\n\n" + b + "\nTABLE\n" + e + "\n"},
      {"the end marker alone", "a\n" + e + "\n", ""},
      {"in the wrong order", e + "\n" + b + "\n", ""},
      {"twice", b + e + b + e, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path doc = dir.path() / "levels.md";
    WriteBytes(doc, c.document);
    if (c.expected.empty()) {
      EXPECT_THROW(levels::SpliceIntoDocument(doc, "TABLE\n"), std::runtime_error);
      // The refusal has to come before anything is written: the file must still hold its old bytes
      // after the throw.
      EXPECT_EQ(ReadBytes(doc), c.document);
    } else {
      levels::SpliceIntoDocument(doc, "TABLE\n");
      EXPECT_EQ(ReadBytes(doc), c.expected);
    }
  }
  TempDir dir;
  // Neither the docs folder nor the file exists yet, so the call has to create both and supply the
  // starting text around the table.
  const fs::path fresh = dir.path() / "docs" / "levels.md";
  levels::SpliceIntoDocument(fresh, "TABLE\n");
  const std::string made = ReadBytes(fresh);
  EXPECT_NE(made.find("## Running the tools"), std::string::npos);
  EXPECT_NE(made.find(b + "\nTABLE\n" + e), std::string::npos) << made;
}

}  // namespace
