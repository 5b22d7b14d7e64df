// Particle systems on a real headless engine with the engine's layers: how many particles a rate and bursts
// make, when they die, Stop against Clear, the same seed giving the same particles, time scale 0, motion in
// world and local space, what reaches the renderer's draw list and the screen, and broken fields that say
// where.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/layers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_harness.h"

using engine::ParticleSystem;

namespace {

// These tests run particle systems for an exact number of frames and check how many particles
// live, where they are and what is drawn. The fixture makes each system with quiet settings that a
// test overrides for the effect it is about. The particle list is read straight from the system,
// so states from different frames are compared through copies. Drawing is checked in the
// renderer's draw list, and once in actual pixels of a frame that was asked for. The last test
// reads single fields from JSON without a scene and checks the error text.
testing_support::HarnessOptions EffectsOptions() {
  testing_support::HarnessOptions o;
  o.content = GRUMBLENOOK_FIXTURES_DIR "/anim/effects";
  o.registerGameComponents = false;
  return o;
}

// The harness is declared first because the renderer comes from installing the layers on its
// engine. Each test, and each table case that needs it, makes its own copy and so starts from
// frame 0.
struct Effects {
  testing_support::EngineHarness h{EffectsOptions()};
  engine::Renderer& renderer = engine::InstallLayers(h.engine());

  // A system on a new object at the origin; it woke (and started playing) before configure runs, as one made
  // by code does, so every setting below takes effect from the first step.
  ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure, const std::string& name = "Sparks") {
    auto& o = h.engine().world().CreateObject(name);
    auto& ps = o.AddComponent<ParticleSystem>();
    // The quiet settings are no emission, no motion and a lifetime longer than any test runs. They
    // are set before configure so that it can override them.
    ps.rateOverTime = 0;
    ps.startLifetime = 100;
    ps.startSpeed = 0;
    configure(ps);
    return ps;
  }
};

// Copies the values, because particles() shows the system's own pool, which the next step changes
// in place.
std::vector<engine::Particle> Copy(const ParticleSystem& ps) {
  return {ps.particles().begin(), ps.particles().end()};
}

// Compares floats exactly and in list order, since equal runs must agree to the last bit. The size
// check comes first so that the index stays inside both lists.
bool Same(const std::vector<engine::Particle>& a, const std::vector<engine::Particle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].rotation != b[i].rotation ||
        a[i].startSize != b[i].startSize || a[i].remainingLifetime != b[i].remainingLifetime)
      return false;
  }
  return true;
}

}  // namespace

TEST(ParticleSystemTest, RateAndBurstsEmitTheExpectedCountsOverCycles) {
  struct Case {
    const char* what;
    std::function<void(ParticleSystem&)> configure;
    // The first number counts frames from the start, not from the entry before.
    std::vector<std::pair<int, int>> framesToCount;  // cumulative frames stepped, particles alive
    bool emittingAtEnd;
  };
  const Case cases[] = {
      {"a rate alone, one cycle of 2 s",
       [](ParticleSystem& ps) {
         // At 10 a second, 30 frames give 5 particles. Frame 119 has earned 19.83, and only whole
         // particles appear, so 19. Frame 120 gives the twentieth and ends the cycle, after which
         // the count stays.
         ps.rateOverTime = 10;
         ps.duration = 2;
         ps.loop = false;
       },
       {{1, 0}, {30, 5}, {60, 10}, {119, 19}, {120, 20}, {200, 20}},
       false},
      {"bursts at their times, one at the duration firing at the cycle's end",
       [](ParticleSystem& ps) {
         ps.duration = 2;
         ps.loop = false;
         // Five come with the first frame and three more at frame 30, making 8. At frame 120 both
         // late bursts fire together, 8 + 4 + 100 = 112.
         ps.bursts = {{0.5f, 3}, {0, 5}, {2, 4}, {7, 100}};  // any order; past the duration means at its end
       },
       {{1, 5}, {29, 5}, {30, 8}, {119, 8}, {120, 112}, {200, 112}},
       false},
      {"a loop starts each cycle with its bursts again",
       [](ParticleSystem& ps) {
         ps.duration = 1;
         ps.rateOverTime = 6;
         // A cycle adds a burst of 2 and then 6 by rate, which is 8 at frame 60. The next burst
         // belongs to the new cycle and appears at frame 61, making 10. The second cycle repeats
         // this: 16, then 18.
         ps.bursts = {{0, 2}};
       },
       {{1, 2}, {60, 8}, {61, 10}, {120, 16}, {121, 18}},
       true},
      {"the pool caps what is alive and drops the rest",
       [](ParticleSystem& ps) {
         ps.rateOverTime = 100;
         // Three frames at 100 a second give 5, still below the cap of 7. By frame 60 the rate has
         // earned 100, and the count stays at 7.
         ps.SetMaxParticles(7);
       },
       {{3, 5}, {60, 7}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Effects f;
    ParticleSystem& ps = f.Make(c.configure);
    int stepped = 0;
    for (const auto& [frames, count] : c.framesToCount) {
      f.h.Step(frames - stepped);
      stepped = frames;
      EXPECT_EQ(ps.particleCount(), count) << "after " << frames << " frames";
    }
    EXPECT_EQ(ps.isEmitting(), c.emittingAtEnd);
    // Emission and playing are separate states. In the cases that do not loop, emission has ended,
    // but the long-lived particles keep isPlaying true.
    EXPECT_TRUE(ps.isPlaying()) << "live particles keep a finished cycle playing";
  }
}

TEST(ParticleSystemTest, ParticlesDieWhenTheirLifetimeRunsOutAndThenTheSystemHasFinished) {
  Effects f;
  ParticleSystem& ps = f.Make([](ParticleSystem& s) {
    s.loop = false;
    s.duration = 0.5f;
    s.bursts = {{0, 10}};
    // Each particle draws its own life from this range, so deaths are spread between frame 30 and
    // frame 60.
    s.startLifetime = {0.5f, 1.0f};
  });
  // Kept to compare at the end. A changed address would mean the particles had been moved to new
  // storage.
  const engine::Particle* pool = ps.particles().data();
  f.h.Step(29);
  EXPECT_EQ(ps.particleCount(), 10) << "nobody lives less than half a second";
  int last = ps.particleCount();
  for (int frame = 30; frame <= 60; ++frame) {
    f.h.Step();
    EXPECT_LE(ps.particleCount(), last) << "frame " << frame << ": nothing new, so the count only falls";
    last = ps.particleCount();
    for (const engine::Particle& p : ps.particles()) {
      // Runs after each step, so a particle must leave the list in the same frame in which its
      // life reaches zero.
      EXPECT_GT(p.remainingLifetime, 0) << "a dead particle is still listed at frame " << frame;
      EXPECT_LE(p.startLifetime, 1.0f);
    }
    if (frame == 45) {
      EXPECT_TRUE(ps.isPlaying()) << "emission is over but particles live";
    }
  }
  EXPECT_EQ(ps.particleCount(), 0) << "the longest life is one second: 60 frames";
  EXPECT_EQ(ps.particles().data(), pool) << "births and deaths reuse the one pool";
  // The system has finished once emission is over and the last particle is gone. At frame 45 only
  // the first was true, and it still counted as playing.
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());

  // A lifetime set by code (the leaves at sunrise) is what counts, not the one it was born with.
  ps.Play();
  // Play on a finished system begins a new cycle, and its burst at time 0 brings ten particles
  // with the first frame.
  f.h.Step();
  ASSERT_EQ(ps.particleCount(), 10);
  for (engine::Particle& p : ps.particles())
    p.remainingLifetime = 0.1f;
  // 0.1 s is six frames, so all ten survive five and die with the sixth, whatever life they drew
  // at birth.
  f.h.Step(5);
  EXPECT_EQ(ps.particleCount(), 10);
  f.h.Step(1);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemTest, StopLetsLiveParticlesFinishWhileClearRemovesThemAtOnce) {
  Effects f;
  ParticleSystem& ps = f.Make([](ParticleSystem& s) {
    s.rateOverTime = 30;
    s.startLifetime = 1;
    s.startSpeed = 1;
  });
  f.h.Step(30);
  EXPECT_EQ(ps.particleCount(), 15);
  ps.Stop();
  // After Stop the system does not count as playing even though particles live, unlike one whose
  // cycle ran out by itself.
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  ASSERT_EQ(ps.particleCount(), 15) << "Stop leaves the live particles";
  const auto before = Copy(ps);
  f.h.Step();
  EXPECT_EQ(ps.particleCount(), 15) << "a stopped system emits nothing and kills nothing early";
  // Index 0 refers to the same particle in both lists, because nothing has been born or has died
  // in between.
  EXPECT_GT(ps.particles()[0].position.y, before[0].position.y) << "stopped particles keep flying";
  // With the step above this makes 60 frames since Stop. The youngest particle was born at the
  // time of the stop, so its one second is over as well.
  f.h.Step(59);
  EXPECT_EQ(ps.particleCount(), 0) << "each lives its second out";

  ps.Play();
  // Ten frames at 30 a second give 5 particles. The same count after Clear and ten more frames
  // shows that the emission clock ran on undisturbed.
  f.h.Step(10);
  EXPECT_EQ(ps.particleCount(), 5);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying()) << "Clear leaves emission as it was";
  f.h.Step(10);
  EXPECT_EQ(ps.particleCount(), 5) << "and emission goes on";
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticlesFrameForFrame) {
  // Each run builds a whole new engine, so the seed is the one thing that differs between runs.
  auto run = [](uint32_t seed) {
    Effects f;
    // Seeding comes before the system is made, so that no random number is drawn from an unknown
    // state.
    f.h.engine().random().Seed(seed);
    ParticleSystem& ps = f.Make([](ParticleSystem& s) {
      s.rateOverTime = 40;
      s.bursts = {{0, 12}};
      // This and the settings below give each random choice a real range. With a fixed value a
      // difference in that draw would not show.
      s.spread = 360;
      s.startSpeed = {1, 4};
      s.startLifetime = {0.5f, 2};
      s.startSize = {0.1f, 0.4f};
      s.startRotation = {0, 360};
      s.angularVelocity = {-90, 90};
      s.boxSize = {3, 1};
      s.gravityModifier = 0.5f;
    });
    f.h.Step(45);
    return Copy(ps);
  };
  const auto first = run(7);
  // Two empty lists would compare as the same, so the comparison means something only if enough
  // particles are alive. 45 frames make at most 12 + 30 = 42, less those with short lives.
  ASSERT_GT(first.size(), 20u);
  EXPECT_TRUE(Same(first, run(7))) << "bit for bit, not just close";
  EXPECT_FALSE(Same(first, run(8))) << "the seed really feeds the particles";
}

TEST(ParticleSystemTest, TimeScaleZeroFreezesGameTimeSystemsButNotUnscaledOnes) {
  Effects f;
  auto configure = [](ParticleSystem& s) {
    s.rateOverTime = 20;
    s.startSpeed = 2;
    s.startLifetime = 3;
    s.gravityModifier = 1;
  };
  ParticleSystem& game = f.Make(configure, "Game");
  ParticleSystem& menu = f.Make(
      [&](ParticleSystem& s) {
        // Both systems share the same settings, so the clock is the only difference between them.
        configure(s);
        s.useUnscaledTime = true;
      },
      "Menu");
  f.h.Step(20);
  const auto frozen = Copy(game);
  const int menuCount = menu.particleCount();
  f.h.engine().time().timeScale = 0;
  f.h.Step(30);
  EXPECT_TRUE(Same(frozen, Copy(game))) << "no particle moved, aged, was born or died";
  EXPECT_NEAR(game.time(), 20.0 / 60.0, 1e-6);
  // 30 frames at 20 a second make 10 new particles. None has died yet, because the whole run is
  // well under their three-second life.
  EXPECT_EQ(menu.particleCount(), menuCount + 10) << "an unscaled system goes on";
  f.h.engine().time().timeScale = 1;
  f.h.Step();
  EXPECT_FALSE(Same(frozen, Copy(game))) << "and the game-time one thaws";
}

TEST(ParticleSystemTest, ParticlesFlyUnderGravityAndOnlyLocalOnesFollowTheEmitter) {
  Effects f;
  auto configure = [](engine::ParticleSpace space) {
    // Captures space by value, because the parameter is gone by the time Make calls the returned
    // lambda.
    return [space](ParticleSystem& s) {
      s.bursts = {{0, 1}};
      s.startSpeed = 2;
      s.direction = 0;  // along +x
      s.gravityModifier = 1;
      s.simulationSpace = space;
    };
  };
  ParticleSystem& world = f.Make(configure(engine::ParticleSpace::World), "World");
  ParticleSystem& local = f.Make(configure(engine::ParticleSpace::Local), "Local");
  f.h.Step(60);
  for (ParticleSystem* ps : {&world, &local}) {
    SCOPED_TRACE(ps->object().name());
    ASSERT_EQ(ps->particleCount(), 1);
    const engine::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 2.0f, 1e-3f) << "one second at 2 units a second";
    // The wide tolerance leaves room for motion added up frame by frame. Over 60 steps that can
    // differ from the formula by about 9.81 / 120 = 0.08.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.1f) << "fallen half g t squared";
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
  }

  // Move and turn both emitters: the world-space particle stays where it was, the local one goes along.
  for (ParticleSystem* ps : {&world, &local}) {
    ps->transform().SetLocalPosition({10, 0, 0});
    ps->transform().SetLocalRotation(90);
  }
  f.h.Step();
  // Finds the system's item by its object's sequence number and takes the middle of its quad in
  // world units, so the result is what is drawn and not what the particle stores.
  auto drawnAt = [&](const ParticleSystem& ps) {
    for (const auto& item : f.renderer.drawList().items()) {
      if (item.key.sequence == ps.object().sequence())
        return item.quad.toWorld.Apply({0.5f, 0.5f});  // the centre of the unit square
    }
    // Records the failure and returns a zero vector, so the checks that follow still run.
    ADD_FAILURE() << ps.object().name() << " drew nothing";
    return engine::Vec2{};
  };
  const engine::Vec2 w = drawnAt(world), l = drawnAt(local);
  // In world space the stored position is the drawn one. In local space the stored position still
  // has to go through the emitter's transform.
  EXPECT_NEAR(w.x, world.particles()[0].position.x, 1e-4f);
  EXPECT_LT(w.x, 3.0f) << "the world-space particle did not jump with its emitter";
  EXPECT_GT(l.x, 14.0f) << "local (2, -5.1) turned a quarter is (5.1, 2) from the emitter at x 10";
  EXPECT_NEAR(l.y, 2.0f, 0.1f);
  EXPECT_NEAR(local.particles()[0].velocity.x, 2.0f - 9.81f / 60.0f, 1e-3f)
      << "in the turned emitter's frame the world's down is its -x";
  EXPECT_NEAR(world.particles()[0].velocity.x, 2.0f, 1e-4f) << "in world space down is still -y";
}

TEST(ParticleSystemTest, ParticlesReachTheDrawListAtTheirLayerAndOrderSizedAndTintedByLife) {
  Effects f;
  ParticleSystem& ps = f.Make([](ParticleSystem& s) {
    s.bursts = {{0, 3}};
    s.startLifetime = 1;
    s.startSize = 2;
    s.startColor = {1, 0.5f, 0, 1};
    // Size falls from full to nothing over a life, so at half life the size of 2 is drawn as 1.
    // The colour below keeps its channels and fades only in alpha.
    s.sizeOverLifetime.keys = {{0, 1}, {1, 0}};
    s.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    s.sortingOrder = 7;
  });
  ASSERT_TRUE(ps.SetSortingLayerName("Front"));
  // Reports an unknown name by returning false and does not throw, unlike the same mistake read
  // from a scene file.
  EXPECT_FALSE(ps.SetSortingLayerName("Nowhere"));
  EXPECT_EQ(ps.sortingLayerName(), "Front") << "an unknown layer leaves the layer as it was";
  f.h.Step(30);  // half their lives

  int drawn = 0;
  // Starts below zero so that a first item numbered 0 already passes the check for rising order.
  int subOrder = -1;
  for (const auto& item : f.renderer.drawList().items()) {
    if (item.key.sequence != ps.object().sequence()) continue;
    ++drawn;
    EXPECT_EQ(item.key.sortingLayer, 2);
    EXPECT_EQ(item.key.sortingOrder, 7);
    EXPECT_GT(item.key.subOrder, subOrder) << "in the order of emission";
    subOrder = item.key.subOrder;
    EXPECT_EQ(item.quad.texture, nullptr) << "no sprite: a flat square";
    EXPECT_NEAR(item.quad.toWorld.a, 1.0f, 1e-3f) << "half of size 2 at half its life";
    EXPECT_NEAR(item.quad.toWorld.d, 1.0f, 1e-3f);
    EXPECT_NEAR(item.quad.color.g, 0.5f, 1e-5f) << "start colour times the life colour";
    EXPECT_NEAR(item.quad.color.a, 0.5f, 1e-3f) << "alpha half way from 1 to 0";
  }
  // Needed because the loop skips items of other objects and would pass without a single check if
  // nothing were drawn.
  EXPECT_EQ(drawn, 3);

  ps.object().SetActive(false);
  // The draw list still holds the last frame, so a new one must run before the inactive system can
  // drop out of it.
  f.h.Step();
  for (const auto& item : f.renderer.drawList().items())
    EXPECT_NE(item.key.sequence, ps.object().sequence()) << "an inactive system draws nothing";
}

TEST(ParticleSystemTest, ASceneFileSystemDrawsSortedWithTheSpritesOnScreen) {
  Effects f;
  ASSERT_TRUE(f.h.engine().scenes().LoadNow("sparks"));
  f.h.Step();
  // A real picture has to be requested before the step that draws it. Without the request there
  // would be no fresh frame to read pixels from.
  f.renderer.DrawNextFrame();
  f.h.Step();
  // Takes the camera from the last drawn frame at each call, so it must be used after such a step.
  auto pixel = [&](engine::Vec2 world) {
    const engine::Camera* camera = f.renderer.lastCamera();
    return f.renderer.ReadPixel(camera->WorldToScreen(world));
  };
  // The three places are a particle above the backdrop, a particle hidden behind it, and bare
  // backdrop for comparison.
  const engine::Color red = pixel({0, 0}), blue = pixel({3, 0}), back = pixel({-3, 0});
  EXPECT_GT(red.r, 0.95f) << "a Front particle over a Default sprite";
  EXPECT_LT(red.b, 0.05f);
  EXPECT_GT(blue.b, 0.95f) << "a Background particle stays under the sprite whatever its order";
  EXPECT_LT(blue.g, 0.05f);
  EXPECT_GT(back.b, 0.95f) << "the backdrop where no particle is";

  // The one under the backdrop does draw: with the backdrop gone it shows, in its sprite tinted green.
  f.h.engine().world().Find("Backdrop")->SetActive(false);
  // Asked for again, because the earlier request covered one frame and that picture still shows
  // the backdrop.
  f.renderer.DrawNextFrame();
  f.h.Step();
  const engine::Color green = pixel({3, 0});
  EXPECT_GT(green.g, 0.95f);
  EXPECT_LT(green.r, 0.05f);
}

TEST(ParticleSystemTest, BrokenFieldsNameTheFieldAndWhatIsWrong) {
  Effects f;
  const engine::ComponentType* type = f.h.engine().registry().Find("ParticleSystem");
  ASSERT_NE(type, nullptr);
  struct Case {
    const char* field;
    // Holds a JSON value, so a string value carries its own quotes inside the C++ literal.
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {"startLifetime", "[3, 1]", "min above max"},
      {"startSpeed", "\"fast\"", "expected a number or [min, max]"},
      {"bursts", R"([{"time": 1}])", R"(expected {"time")"},
      {"bursts", R"([{"time": 1, "count": -2}])", "\"count\" must be a whole number, 0 or more"},
      {"bursts", R"([{"time": -1, "count": 2}])", "\"time\" must not be negative"},
      {"sizeOverLifetime", "[[0, 1], [1.5, 0]]", "key 1 has a life outside 0..1"},
      {"sizeOverLifetime", "[[0.5, 1], [0.2, 0]]", "key 1 is earlier in life than the key before it"},
      {"colorOverLifetime", R"({"start": "#ffffff", "middle": "#000000"})", "unknown field"},
      {"simulationSpace", "\"Screen\"", "unknown value \"Screen\" (known: Local, World)"},
      {"sortingLayerName", "\"Nowhere\"", "unknown sorting layer \"Nowhere\""},
  };
  // Fixed answers take the place of what a loaded scene would supply, which is enough to read
  // single fields.
  const engine::ReadContext::Services services{
      [](const std::string&) -> engine::SceneObject* { return nullptr; },
      [](const std::string&) { return false; },
      [](const std::string&) { return true; },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.json);
    const engine::ComponentType::Field* field = type->FindField(c.field);
    ASSERT_NE(field, nullptr) << "not registered";
    // A new component for each case keeps anything a failed read left behind out of the next one.
    auto component = type->Create();
    // The file, object, component and field names given here are made up for the test. They must
    // come back in the message, which shows that the place is taken from the context.
    engine::ReadContext ctx("scenes/night.json", services);
    ctx.SetObject("Sky/Leaves");
    ctx.SetComponent("ParticleSystem");
    ctx.SetField(c.field);
    try {
      // The JSON itself is well formed in each row, so the error has to come from the field's
      // reader.
      field->read(engine::Json::parse(c.json), *component, ctx);
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("scenes/night.json: object 'Sky/Leaves', component 'ParticleSystem', field '" +
                          std::string(c.field)),
                std::string::npos)
          << what;
      // The second half of the message says what is wrong with the value. Some expected texts are
      // only the beginning of it.
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}
