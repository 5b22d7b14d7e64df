// What one step of the clip player costs over writing the same poses by hand: a 20-part rig playing a 24-frame
// loop, stepped through AnimationMovieClipController::PlayCurrentFrame, against a loop that sets the same local
// positions, scales, turns, colours, sorting orders and enabled flags on a second, identical rig straight from
// arrays prepared in advance, in the same run. The ratio of the two is printed at the end; bench/README.md has the
// method and the results.
//
// Each frame of the clip names all 20 parts, in a drawing order that turns by one place per frame, so the player's
// search for each part's record goes over half the frame on average, as in a real rig. Before timing, the program
// steps both rigs side by side and checks that every renderer ends with the same values, bit for bit, so the two
// timings measure the same writes and the difference is the player alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/allocation_tally.h"
#include "bench/ratio_reporter.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/clips/animation_movie_clip_controller.h"
#include "game/clips/animations_storage.h"

namespace {

constexpr int kParts = 20;
constexpr int kFrames = 24;
constexpr int kStepsPerIteration = kFrames;  // one whole loop, wrap included
constexpr const char* kClip = "benchRig";

// The clip text: part p of frame f at a pose drawn from (p, f), at index (p + f) % 20 of its frame.
std::string ClipText() {
  std::string text = "first*1*" + std::to_string(kParts);
  for (int p = 0; p < kParts; ++p)
    text += "#" + std::to_string(p) + "$0$0$0$1$1$1";
  text += "@run*" + std::to_string(kFrames);
  for (int f = 0; f < kFrames; ++f) {
    text += "*" + std::to_string(kParts);
    for (int i = 0; i < kParts; ++i) {
      const int p = ((i - f) % kParts + kParts) % kParts;  // the part drawn at index i
      const float x = 0.01f * static_cast<float>(p * 7 + f), y = -0.02f * static_cast<float>(p + f * 3);
      const int rotation = (p * 13 + f * 5) % 90 - 45;
      const float alpha = 0.5f + 0.02f * static_cast<float>((p + f) % 25);
      const float scale = 0.8f + 0.01f * static_cast<float>(f);
      char part[160];
      std::snprintf(part, sizeof part, "#%d$%.3f$%.3f$%d$%.3f$%.3f$%.3f", p, static_cast<double>(x),
                    static_cast<double>(y), rotation, static_cast<double>(alpha), static_cast<double>(scale),
                    static_cast<double>(scale));
      text += part;
    }
  }
  return text;
}

std::filesystem::path MakeDataDir() {
  auto dir = std::filesystem::temp_directory_path() / ("grumblenook-bench-clip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A headless engine with no subsystems and two identical rigs: one driven by the player, one by the baseline.
class Bench {
 public:
  Bench() : dataDir_(MakeDataDir()) {
    engine::EngineConfig config;
    config.contentDir = GRUMBLENOOK_BENCH_CONTENT_DIR;
    config.dataDir = dataDir_;
    config.app.headless = true;
    config.logToFile = false;
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    game::AnimationsStorage::InitAnimationFromString(ClipText(), kClip);
    player_ = &MakeRig().AddComponent<game::AnimationMovieClipController>();
    player_->Init(500);
    baseline_ = MakeRig().children();
    PrepareBaseline();
    player_->PlayAnimation("run", {}, false, true, 0, 1.0f / 60.0f, 0, {});
  }
  ~Bench() {
    game::AnimationsStorage::Reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  void StepPlayer() { player_->PlayCurrentFrame(); }

  void StepBaseline() {
    for (const Pose& pose : poses_[static_cast<size_t>(frame_)]) {
      engine::Transform& t = pose.renderer->object().transform();
      t.SetLocalPosition(pose.position);
      t.SetLocalScale(pose.scale);
      t.SetLocalRotation(pose.rotation);
      pose.renderer->SetColor(pose.color);
      pose.renderer->SetSortingOrder(pose.order);
      pose.renderer->SetEnabled(true);
    }
    if (++frame_ == kFrames) frame_ = 0;
  }

  // Whether the two rigs hold the same values, bit for bit, on every renderer.
  bool Same() const {
    for (size_t p = 0; p < kParts; ++p) {
      const auto* a = player_->object().child(p)->GetComponent<engine::SpriteRenderer>();
      const auto* b = baseline_[p]->GetComponent<engine::SpriteRenderer>();
      const engine::Transform &ta = a->transform(), &tb = b->transform();
      if (!(ta.localPosition() == tb.localPosition() && ta.localScale() == tb.localScale() &&
            ta.localRotation() == tb.localRotation() && a->color() == b->color() &&
            a->sortingOrder() == b->sortingOrder() && a->enabled() == b->enabled()))
        return false;
    }
    return true;
  }

 private:
  struct Pose {
    engine::SpriteRenderer* renderer;
    engine::Vec3 position, scale;
    float rotation;
    engine::Color color;
    int order;
  };

  engine::SceneObject& MakeRig() {
    engine::World& world = engine_->world();
    engine::SceneObject& rig = world.CreateObject(kClip);
    for (int p = 0; p < kParts; ++p)
      world.CreateObject(std::to_string(p), &rig).AddComponent<engine::SpriteRenderer>();
    return rig;
  }

  // The baseline's writes, in the rig's child order, computed from the same clip data the player reads.
  void PrepareBaseline() {
    const game::MovieClipData& clip = *game::AnimationsStorage::FindMovieClip(kClip);
    for (const game::FrameData& frame : clip._sequences.find("run")->second._frames) {
      std::vector<Pose> poses;
      for (int p = 0; p < kParts; ++p) {
        const game::PartData& part =
            *std::find_if(frame._parts.begin(), frame._parts.end(), [p](const auto& d) { return d._name == p; });
        poses.push_back({baseline_[static_cast<size_t>(p)]->GetComponent<engine::SpriteRenderer>(),
                         {part._x, part._y, 0},
                         {part._scaleX, part._scaleY, 0},
                         -static_cast<float>(part._rotation),
                         {1, 1, 1, part._alpha},
                         500 + part._order});
      }
      poses_.push_back(std::move(poses));
    }
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  game::AnimationMovieClipController* player_ = nullptr;
  std::vector<engine::SceneObject*> baseline_;
  std::vector<std::vector<Pose>> poses_;
  int frame_ = 0;
};

Bench* bench = nullptr;

template <void (Bench::*Step)()>
void Steps(benchmark::State& state) {
  for (int i = 0; i < kFrames; ++i)
    (bench->*Step)();  // every part has been shown once
  const size_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kStepsPerIteration; ++i)
      (bench->*Step)();
  }
  state.counters["allocs_per_step"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                      static_cast<double>(state.iterations() * kStepsPerIteration);
  state.counters["per_step"] = benchmark::Counter(
      kStepsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);  // seconds
}

void BM_DirectWrites(benchmark::State& state) {
  Steps<&Bench::StepBaseline>(state);
}
void BM_ClipPlayerStep(benchmark::State& state) {
  Steps<&Bench::StepPlayer>(state);
}
BENCHMARK(BM_DirectWrites)->Unit(benchmark::kNanosecond)->Repetitions(5);
BENCHMARK(BM_ClipPlayerStep)->Unit(benchmark::kNanosecond)->Repetitions(5);

using bench_support::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Bench b;
  bench = &b;
  // Same writes: both rigs over three loops, compared after every step.
  bool same = true;
  for (int i = 0; i < 3 * kFrames && same; ++i) {
    b.StepPlayer();
    b.StepBaseline();
    same = b.Same();
  }
  std::printf("same writes: %s\n", same ? "yes, bit for bit" : "NO");
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double fastest = 0, median = 0;
  if (reporter.Ratio("BM_ClipPlayerStep", "BM_DirectWrites", fastest, median)) {
    std::printf("one step of a %d-part rig: player %.0f ns, direct writes %.0f ns (fastest runs)\n", kParts,
                reporter.Fastest("BM_ClipPlayerStep") / kStepsPerIteration,
                reporter.Fastest("BM_DirectWrites") / kStepsPerIteration);
    std::printf("player / direct writes, CPU time: %.3f (fastest runs), %.3f (medians)\n", fastest, median);
  }
  bench = nullptr;
  benchmark::Shutdown();
  return same ? 0 : 2;
}
