// What our physics layer costs on top of Box2D: the same pile of 200 boxes and circles dropped into a bin,
// stepped once through PhysicsWorld (transforms pushed, the Box2D step, bodies pulled back, contact reports
// delivered to the objects' components) and once as bare Box2D bodies built to match, in the same run. The
// ratio of the two is printed at the end; bench/README.md has the method and the results.
//
// The bare world is made to be the same simulation, not a similar one: the same body and fixture order, the
// same polygons (ours are pulled in by Box2D's skin), the same masses and the same empty static body that our
// world keeps for joints. The run checks that both end with every body at the same place, bit for bit, so the
// two timings measure the same solver work and the difference is the layer alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <unistd.h>

#include "bench/allocation_tally.h"
#include "bench/ratio_reporter.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"

namespace {

constexpr int kBodies = 200;
constexpr int kSteps = 240;         // four seconds: the pile falls, tumbles and begins to settle
constexpr int kSettleSteps = 3600;  // a minute: long enough for every body to fall asleep
constexpr uint32_t kSeed = 20240611;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kFriction = 0.4f;      // what a collider without a material gets
constexpr float kAngularDrag = 0.05f;  // Rigidbody2D's default

struct Piece {
  bool circle = false;
  engine::Vec2 position;
  float rotation = 0;  // degrees
  engine::Vec2 size;   // box
  float radius = 0;    // circle
};

struct Wall {
  engine::Vec2 position, size;
};

const Wall kWalls[] = {{{0, -0.5f}, {26, 1}}, {{-12.5f, 8}, {1, 18}}, {{12.5f, 8}, {1, 18}}};

// Twenty columns of ten, jittered, turned and of game sizes (0.3 to 1 across), from the engine's own
// generator.
std::vector<Piece> Layout() {
  engine::Random random(kSeed);
  std::vector<Piece> pieces;
  for (int i = 0; i < kBodies; ++i) {
    const int column = i % 20, row = i / 20;
    Piece p;
    p.circle = random.value() < 0.4f;
    p.position = {-10.5f + 1.1f * static_cast<float>(column) + random.Range(-0.1f, 0.1f),
                  1.0f + 1.15f * static_cast<float>(row)};
    p.rotation = random.Range(-30.0f, 30.0f);
    p.size = {random.Range(0.3f, 1.0f), random.Range(0.3f, 1.0f)};
    p.radius = random.Range(0.15f, 0.5f);
    pieces.push_back(p);
  }
  return pieces;
}

// ----------------------------------------------------------------------------------------------------------------
// Ours: a headless engine with only the physics subsystem.

class OurPile {
 public:
  explicit OurPile(const std::vector<Piece>& pieces) : dataDir_(MakeDataDir()) {
    engine::EngineConfig config;
    config.contentDir = GRUMBLENOOK_BENCH_CONTENT_DIR;
    config.dataDir = dataDir_;
    config.app.headless = true;
    config.logToFile = false;
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine::RegisterPhysicsComponents(engine_->registry());
    physics_ = &engine_->AddSubsystem<engine::PhysicsWorld>(engine_->project());
    auto& world = engine_->world();
    // Each object is completed while inactive and then woken, as a scene or template file makes it: a
    // collider resized after waking would first enter Box2D's tree at its default size, and the bare world
    // would not match.
    for (const Wall& w : kWalls) {
      auto& o = world.CreateObject("wall");
      o.SetActive(false);
      o.transform().SetPosition({w.position.x, w.position.y, 0});
      o.AddComponent<engine::BoxCollider2D>().SetSize(w.size);
      o.SetActive(true);
    }
    for (const Piece& p : pieces) {
      auto& o = world.CreateObject(p.circle ? "ball" : "crate");
      o.SetActive(false);
      o.transform().SetPosition({p.position.x, p.position.y, 0});
      o.transform().SetRotation(p.rotation);
      bodies_.push_back(&o.AddComponent<engine::Rigidbody2D>());
      if (p.circle) {
        o.AddComponent<engine::CircleCollider2D>().SetRadius(p.radius);
      } else {
        o.AddComponent<engine::BoxCollider2D>().SetSize(p.size);
      }
      o.SetActive(true);
    }
  }
  ~OurPile() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  void Step() { physics_->FixedStep(kStep); }
  std::vector<float> Poses() const {
    std::vector<float> out;
    for (const auto* b : bodies_)
      out.insert(out.end(), {b->position().x, b->position().y, b->rotation()});
    return out;
  }
  int Awake() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](auto* b) { return b->IsAwake(); }));
  }

 private:
  static std::filesystem::path MakeDataDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("grumblenook-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::PhysicsWorld* physics_ = nullptr;
  std::vector<engine::Rigidbody2D*> bodies_;
};

// ----------------------------------------------------------------------------------------------------------------
// Bare Box2D, built the way our layer builds the same pile.

class BarePile {
 public:
  explicit BarePile(const std::vector<Piece>& pieces) : world_(b2Vec2(0.0f, -9.81f)) {
    b2BodyDef groundDef;  // our world's anchor for joints: no fixtures, but it is in the body list
    world_.CreateBody(&groundDef);
    for (const Wall& w : kWalls) {
      b2BodyDef def;
      def.position.Set(w.position.x, w.position.y);
      b2Body* body = world_.CreateBody(&def);
      AddBox(body, w.size);
    }
    for (const Piece& p : pieces) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(p.position.x, p.position.y);
      def.angle = p.rotation * engine::kDegToRad;
      def.angularDamping = kAngularDrag;
      b2Body* body = world_.CreateBody(&def);
      b2MassData mass;
      mass.center.SetZero();
      if (p.circle) {
        b2CircleShape circle;
        circle.m_radius = p.radius;
        AddFixture(body, circle);
        const double r = p.radius, area = b2_pi * r * r;
        mass.mass = static_cast<float>(area);
        mass.I = static_cast<float>(0.5 * area * r * r);
      } else {
        AddBox(body, p.size);
        const double w = p.size.x, h = p.size.y, area = w * h;
        mass.mass = static_cast<float>(area);
        mass.I = static_cast<float>(area * (w * w + h * h) / 12.0);
      }
      body->SetMassData(&mass);
      bodies_.push_back(body);
    }
  }

  void Step() { world_.Step(kStep, 8, 3); }
  std::vector<float> Poses() const {
    std::vector<float> out;
    for (const b2Body* b : bodies_) {
      out.insert(out.end(), {b->GetPosition().x, b->GetPosition().y, b->GetAngle() * (1.0f / engine::kDegToRad)});
    }
    return out;
  }
  int Awake() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](auto* b) { return b->IsAwake(); }));
  }

 private:
  static void AddFixture(b2Body* body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 0.0f;  // masses are set, as ours are
    def.friction = kFriction;
    body->CreateFixture(&def);
  }
  // Corners in our order, pulled in by the skin so that the rounded surface lies on the drawn outline.
  static void AddBox(b2Body* body, engine::Vec2 size) {
    const float hx = size.x * 0.5f - b2_polygonRadius, hy = size.y * 0.5f - b2_polygonRadius;
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape box;
    box.Set(corners, 4);
    AddFixture(body, box);
  }

  b2World world_;
  std::vector<b2Body*> bodies_;
};

// ----------------------------------------------------------------------------------------------------------------

// The pile dropped and stepped through its first four seconds: falling, tumbling, settling. Built afresh for
// each iteration, outside the timing.
template <class Pile>
void DropPile(benchmark::State& state) {
  const std::vector<Piece> pieces = Layout();
  int awake = 0;
  size_t allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto pile = std::make_unique<Pile>(pieces);
    const size_t before = bench_support::AllocationCount();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i)
      pile->Step();
    state.PauseTiming();
    allocated += bench_support::AllocationCount() - before;
    awake = pile->Awake();
    pile.reset();
    state.ResumeTiming();
  }
  state.counters["awake_at_end"] = awake;
  state.counters["allocs_per_step"] =
      static_cast<double>(allocated) / static_cast<double>(state.iterations() * kSteps);
  state.counters["per_step"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);  // seconds
}

// The same pile a minute later, every body asleep: a level waiting for the player's shot. Box2D does almost
// nothing here, so this shows what our per-body checks cost on their own. Settled once; stepping a sleeping
// pile leaves it as it was, so every iteration measures the same thing.
template <class Pile>
void RestingPile(benchmark::State& state) {
  Pile pile(Layout());
  for (int i = 0; i < kSettleSteps; ++i)
    pile.Step();
  const size_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i)
      pile.Step();
  }
  state.counters["awake_at_end"] = pile.Awake();
  state.counters["allocs_per_step"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                      static_cast<double>(state.iterations() * kSteps);
  state.counters["per_step"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);  // seconds
}

void BM_BareBox2D(benchmark::State& state) {
  DropPile<BarePile>(state);
}
void BM_OurPhysicsWorld(benchmark::State& state) {
  DropPile<OurPile>(state);
}
void BM_BareBox2D_Resting(benchmark::State& state) {
  RestingPile<BarePile>(state);
}
void BM_OurPhysicsWorld_Resting(benchmark::State& state) {
  RestingPile<OurPile>(state);
}
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OurPhysicsWorld)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareBox2D_Resting)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OurPhysicsWorld_Resting)->Unit(benchmark::kMillisecond)->Repetitions(5);

using bench_support::RatioReporter;

// The two piles must be the same simulation, or the ratio compares different work.
bool SameSimulation() {
  const auto pieces = Layout();
  OurPile ours(pieces);
  BarePile bare(pieces);
  for (int i = 0; i < kSteps; ++i) {
    ours.Step();
    bare.Step();
  }
  const auto a = ours.Poses(), b = bare.Poses();
  float worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    worst = std::max(worst, std::fabs(a[i] - b[i]));
  std::printf("same simulation: %s (largest difference %g; awake at the end: ours %d, bare %d of %d)\n",
              a == b ? "yes, bit for bit" : "NO", static_cast<double>(worst), ours.Awake(), bare.Awake(), kBodies);
  return a == b;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bool same = SameSimulation();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  struct Pair {
    const char* what;
    const char* ours;
    const char* bare;
  };
  for (const Pair& p : {Pair{"dropped pile, first 240 steps", "BM_OurPhysicsWorld", "BM_BareBox2D"},
                        Pair{"resting pile, 240 steps", "BM_OurPhysicsWorld_Resting", "BM_BareBox2D_Resting"}}) {
    double fastest = 0, median = 0;
    if (reporter.Ratio(p.ours, p.bare, fastest, median)) {
      std::printf("ours / bare Box2D, CPU time, %s of %d bodies: %.3f (fastest runs), %.3f (medians)\n", p.what,
                  kBodies, fastest, median);
    }
  }
  benchmark::Shutdown();
  return same ? 0 : 2;
}
