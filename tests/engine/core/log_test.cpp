/*
 * Checks the logger end to end in one test: it writes to a file that already holds a line, reads
 * that file back while logging is still set up, then switches to stderr alone with debug lines on.
 * Lines() splits the file and Text() strips the time, so the expectations compare plain text. The
 * logging setup is process-wide, so the test ends by going back to a quiet one without a file.
 */
#include "engine/core/log.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A line's text after its "[hh:mm:ss.mmm] " time, or the whole line marked as lacking one.
std::string Text(const std::string& line) {
  static const std::regex time(R"(\[\d\d:\d\d:\d\d\.\d{3}\] )");
  std::smatch match;
  // match_continuous ties the match to the start of the line, so a time further along does not
  // count.
  if (!std::regex_search(line, match, time, std::regex_constants::match_continuous)) {
    return "(no time) " + line;
  }
  return match.suffix();
}

// Reading the file while the logger is still alive proves each line was flushed as it was written.
TEST(LogTest, FileGetsEveryLineAtOnceMarkedByLevelAndWarnOnceWarnsOnce) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "grumblenook.log";
  testing_support::WriteBytes(file, "from an earlier run\n");
  testing::internal::CaptureStderr();
  log::Init(&file, /*verbose=*/false);
  log::Info("loading {}", "boot");
  log::Warn("no font {}", 12);
  log::Error("store {} gone", "x");
  // The temp folder's path keeps this text unlike any other warning of the process, so nothing
  // logged earlier can use up its one appearance.
  const std::string unique = "unsupported request " + dir.path().string();
  log::WarnOnce(unique);
  log::WarnOnce(unique);
  spdlog::debug("hidden unless verbose");
  const std::vector<std::string> lines = Lines(testing_support::ReadBytes(file));
  log::Init(nullptr, /*verbose=*/true);
  spdlog::debug("now shown");
  const std::string printed = testing::internal::GetCapturedStderr();
  log::Init(nullptr, false);

  // The old line, the info, the warning, the error and a single WarnOnce line make five: the file
  // is appended to, and the debug line is dropped.
  ASSERT_EQ(lines.size(), 5u) << testing_support::ReadBytes(file);
  EXPECT_EQ(lines[0], "from an earlier run");
  EXPECT_EQ(Text(lines[1]), "loading boot");
  EXPECT_EQ(Text(lines[2]), "warning: no font 12");
  EXPECT_EQ(Text(lines[3]), "error: store x gone");
  EXPECT_EQ(Text(lines[4]), "warning: " + unique);
  EXPECT_NE(printed.find("loading boot"), std::string::npos) << printed;
  EXPECT_NE(printed.find("debug: now shown"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("hidden unless verbose"), std::string::npos) << printed;
}

}  // namespace
}  // namespace engine
