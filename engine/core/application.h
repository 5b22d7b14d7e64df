#pragma once
// What the game may ask of the platform about itself: version, system language, screen, device figures, quit and
// opening an address. The values are set once by the program at start-up (command line, environment) and are plain
// data afterwards, so tests can set them too.
#include <string>
#include <string_view>

namespace engine {

struct ApplicationInfo {
  std::string version = GRUMBLENOOK_VERSION;  // "major.minor.build"
  std::string systemLanguage = "English";     // a language name, see SystemLanguageName
  int screenWidth = 1920;
  int screenHeight = 1080;
  int maxTextureSize = 8192;
  int systemMemoryMB = 0;
  bool headless = false;
};

class Application {
 public:
  explicit Application(ApplicationInfo info) : info_(std::move(info)) {}

  const std::string& version() const { return info_.version; }
  const std::string& systemLanguage() const { return info_.systemLanguage; }
  int screenWidth() const { return info_.screenWidth; }
  int screenHeight() const { return info_.screenHeight; }
  int maxTextureSize() const { return info_.maxTextureSize; }
  int systemMemoryMB() const { return info_.systemMemoryMB; }
  bool headless() const { return info_.headless; }
  void SetScreenSize(int width, int height) {
    info_.screenWidth = width;
    info_.screenHeight = height;
  }

  // The run ends after the current frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  ApplicationInfo info_;
  bool quitRequested_ = false;
  int targetFrameRate_ = 60;
};

// Maps a POSIX locale name ("de_DE.UTF-8", "zh_TW", "pt_BR") to the platform's language name: "German",
// "ChineseTraditional", "Portuguese", ... A language the platform knows no name for gives "Unknown"; a generic
// Chinese without a region gives "Chinese".
std::string SystemLanguageName(std::string_view locale);
// The language of this process's environment: the first set of LC_ALL, LC_MESSAGES, LANG.
std::string SystemLanguageFromEnvironment();
// Physical memory in MB from /proc/meminfo, 0 when unknown.
int ReadSystemMemoryMB();

}  // namespace engine
