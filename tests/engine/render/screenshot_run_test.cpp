// The program's --screenshot on the fixture scene: headless with no display at all, and through a real window on a
// virtual display (xvfb-run), which must show the same picture.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/render/shot_scene.h"
#include "tests/support/engine_harness.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char ch : s)
    q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// Runs a command line (words quoted here), its output into the scratch folder; returns the exit code.
int RunCommand(const std::vector<std::string>& words, const fs::path& scratch) {
  std::string command;
  for (const auto& w : words)
    command += (command.empty() ? "" : " ") + (w == "env" ? w : Quote(w));
  command += " >" + Quote((scratch / "out.txt").string()) + " 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output(const fs::path& scratch) {
  std::ifstream in(scratch / "out.txt");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Game(const fs::path& scratch, const std::string& shot, std::vector<std::string> extra) {
  std::vector<std::string> words = {GRUMBLENOOK_BINARY,
                                    "--content",
                                    kContent.string(),
                                    "--data-dir",
                                    (scratch / "data").string(),
                                    "--frames",
                                    "5",
                                    "--screenshot",
                                    (scratch / shot).string()};
  words.insert(words.end(), extra.begin(), extra.end());
  return words;
}

TEST(ScreenshotRunTest, HeadlessNeedsNoDisplay) {
  testing_support::TempDir scratch;
  auto words = Game(scratch.path(), "headless.png", {"--headless"});
  words.insert(words.begin(), {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
  ASSERT_EQ(RunCommand(words, scratch.path()), 0) << Output(scratch.path());
  ExpectShotPicture(scratch.path() / "headless.png");
}

TEST(ScreenshotRunTest, TheWindowShowsWhatHeadlessDraws) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run on this machine";
  testing_support::TempDir scratch;
  auto words = Game(scratch.path(), "window.png", {});
  // A display's GL driver and D-Bus keep allocations to the end of the process (and unload before the leak check
  // can name them): not ours, and the headless runs check our own code for leaks.
  words.insert(words.begin(), {"env", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "xvfb-run", "-a"});
  ASSERT_EQ(RunCommand(words, scratch.path()), 0) << Output(scratch.path());
  EXPECT_NE(Output(scratch.path()).find("window 1280x720"), std::string::npos) << Output(scratch.path());
  ExpectShotPicture(scratch.path() / "window.png");
}

TEST(ScreenshotRunTest, AWindowWithoutADisplayIsRefusedWithAReason) {
  testing_support::TempDir scratch;
  auto words = Game(scratch.path(), "none.png", {});
  words.insert(words.begin(), {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"});
  EXPECT_EQ(RunCommand(words, scratch.path()), 1);
  EXPECT_NE(Output(scratch.path()).find("no display"), std::string::npos) << Output(scratch.path());
  EXPECT_FALSE(fs::exists(scratch.path() / "none.png"));
}

}  // namespace
}  // namespace render_test
