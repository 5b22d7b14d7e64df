/*
 * Builds one engine over a data directory that is either the caller's or a TempDir the harness
 * owns. ClickUi and StepUntil advance it through Step, so their time moves by the same 1/60 s a
 * frame. The engine is destroyed before a TempDir that it runs on is removed.
 */
#include "tests/support/engine_harness.h"

#include <unistd.h>
#include <atomic>

#include <gtest/gtest.h>

#include "engine/layers.h"
#include "engine/ui/event_system.h"
#include "game/game.h"

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the atomic counter keeps
  // directories within one program apart: two in process 812 end in -812-0 and -812-1.
  path_ = std::filesystem::temp_directory_path() /
          ("grumblenook-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code form does not throw on a failed removal; an exception leaving a destructor
  // would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EngineHarness::EngineHarness(HarnessOptions options) {
  if (options.dataDir.empty()) {
    temp_ = std::make_unique<TempDir>();
    dataDir_ = temp_->path();
  } else {
    dataDir_ = options.dataDir;
  }
  engine::EngineConfig config;
  config.contentDir = options.content;
  if (std::filesystem::is_directory(options.generated)) config.generatedDir = options.generated;
  config.dataDir = dataDir_;
  config.app = options.app;
  config.app.headless = true;
  config.logToFile = false;
  engine_ = std::make_unique<engine::Engine>(std::move(config));
  if (options.registerGameComponents) {
    engine::InstallLayers(*engine_);
    game::RegisterComponents(engine_->registry());
  }
}

EngineHarness::~EngineHarness() {
  engine_.reset();
}

void EngineHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    engine_->Step(1.0 / 60.0);
}

void EngineHarness::ClickUi(const std::string& name) {
  auto* events = engine_->Get<engine::EventSystem>();
  ASSERT_NE(events, nullptr) << "no interface layer to click " << name << " on";
  std::optional<engine::Vec2> at = events->ScreenCenterOf(name);
  ASSERT_TRUE(at.has_value()) << name << " is not on screen";
  engine_->input().PointerDown(*at, std::nullopt);
  engine_->input().PointerUp(*at, std::nullopt);
  Step();
}

bool EngineHarness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Step();
  }
  // The last Step may have made the condition true, so it is asked once more; with maxFrames 0
  // this is the only check.
  return condition();
}

}  // namespace testing_support
