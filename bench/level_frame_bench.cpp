// The frame cost of the busiest room level while its recorded shots set off a chain of explosions: every frame of
// the replay is timed, once with logic and physics only (the headless renderer draws nothing unless asked) and once
// with the software renderer filling a 1920x1080 frame every frame. The ratio is to the 16.67 ms a frame may take
// at 60 frames per second; the same replay and seed make both runs play the same game.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/layers.h"
#include "engine/render/renderer.h"
#include "game/game.h"
#include "game/level/level_controller.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr const char* kLevel = "1-12";

struct FrameTimes {
  std::vector<double> ms;
  bool won = false;
};

FrameTimes PlayReplay(const fs::path& data, bool drawEveryFrame) {
  engine::EngineConfig config;
  config.contentDir = GRUMBLENOOK_BENCH_CONTENT_DIR;
  config.generatedDir = fs::path(GRUMBLENOOK_BENCH_GENERATED_DIR);
  config.dataDir = data;
  config.app.headless = true;
  config.logToFile = false;
  engine::Engine eng(config);
  engine::LayerOptions layers;
  layers.drawEveryFrame = drawEveryFrame;
  engine::InstallLayers(eng, layers);
  game::RegisterComponents(eng.registry());
  FrameTimes out;
  if (!game::StartRun(eng, {.debug = true, .prisonBuild = false}, std::string(kLevel))) return out;
  engine::InputScript script = engine::InputScript::Load(fs::path(GRUMBLENOOK_BENCH_CONTENT_DIR) / "replays" /
                                                         (std::string(kLevel) + ".json"));
  const uint64_t frames = script.lastFrame() + 120;
  out.ms.reserve(frames);
  for (uint64_t f = 1; f <= frames; ++f) {
    engine::FeedScriptEvents(eng, script, f);
    const auto start = std::chrono::steady_clock::now();
    eng.Step(1.0 / 60.0);
    out.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  out.won = game::LevelController::levelController && game::LevelController::levelController->IsLevelPassed();
  return out;
}

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("%-34s did not run\n", what);
    return;
  }
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  std::printf("%-34s mean %7.3f ms  p99 %7.3f ms  max %7.3f ms  p99/budget %.3f  (%zu frames)\n", what, mean, p99,
              ms.back(), p99 / kFrameBudgetMs, ms.size());
}

}  // namespace

int main() {
  const fs::path scratch = fs::temp_directory_path() / ("grumblenook-bench-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const FrameTimes logic = PlayReplay(scratch / "logic", false);
  const FrameTimes drawn = PlayReplay(scratch / "drawn", true);
  fs::remove_all(scratch);
  std::printf("level %s, replay of content/replays/%s.json, frame budget %.2f ms\n", kLevel, kLevel, kFrameBudgetMs);
  Report("logic and physics", logic.ms);
  Report("with software drawing 1920x1080", drawn.ms);
  if (!logic.won || !drawn.won) {
    std::printf("the replay did not win the level: the numbers are not those of the explosion chain\n");
    return 1;
  }
  return 0;
}
