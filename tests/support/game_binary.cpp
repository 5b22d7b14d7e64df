/*
 * Runs the game binary through the shell, waits for it and collects its exit code and both output
 * streams; Summary and Prefs pick JSON out of such a result. Runs write the same two file names,
 * so those sharing a scratch folder must not overlap.
 */
#include "tests/support/game_binary.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// Inside single quotes the shell expands nothing; an inner quote closes the string, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char ch : s)
    q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

}  // namespace

RunResult RunGame(const fs::path& scratch, const std::vector<std::string>& args) {
  const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  std::string command = Quote(GRUMBLENOOK_BINARY);
  for (const auto& a : args)
    command += " " + Quote(a);
  command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
  const int status = std::system(command.c_str());
  RunResult r;
  // std::system gives a wait status that must be unpacked; -1 stands for no normal exit.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadBytes(out);
  r.err = ReadBytes(err);
  return r;
}

nlohmann::json Summary(const RunResult& r) {
  std::istringstream lines(r.out);
  nlohmann::json found;
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line that is not JSON comes back discarded and is skipped.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.is_object()) found = j;
  }
  return found;
}

nlohmann::json Prefs(const fs::path& scratch, const fs::path& dataDir) {
  RunResult r = RunGame(scratch, {"prefs", "--data-dir", dataDir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto j = nlohmann::json::parse(r.out, nullptr, false);
  EXPECT_TRUE(j.is_object()) << r.out;
  return j.is_object() ? j : nlohmann::json::object();
}

}  // namespace testing_support
