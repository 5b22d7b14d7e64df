#pragma once
// Runs a real engine headless for a test: a fresh temporary data directory, a content folder (the game's own or a
// small fixture), the virtual 1/60 s clock, and frames stepped on request.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace testing_support {

// The harness's clock: one Step is one frame of 1/60 s.
inline constexpr int kSecond = 60;            // frames
inline constexpr double kFrame = 1.0 / 60.0;  // seconds

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HarnessOptions {
  std::filesystem::path content = GRUMBLENOOK_CONTENT_DIR;
  std::filesystem::path generated = GRUMBLENOOK_GENERATED_DIR;  // the build's rasterised art and sounds
  std::filesystem::path dataDir;                                // empty: a fresh temporary one
  engine::ApplicationInfo app;
  bool registerGameComponents = true;  // and the engine's layers (headless), as the program has them
};

class EngineHarness {
 public:
  explicit EngineHarness(HarnessOptions options = {});
  ~EngineHarness();

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  void Step(int frames = 1);
  // Steps until the condition holds or the frames run out; returns whether it held.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames);
  // Presses and releases at the centre of the named interface element, then steps one frame; a name that is not on
  // screen fails the test.
  void ClickUi(const std::string& name);

 private:
  std::unique_ptr<TempDir> temp_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
