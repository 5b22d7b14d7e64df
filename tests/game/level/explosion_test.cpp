// Explosions and bombs with real colliders and physics: what the blast can see past a wall and through the
// transparent layers, who is pushed and who is hit, the size of the push, the blast's own timing and removal, bombs
// that set each other off (red ones do not), lighting by contact only after the first second, contact bombs, the
// fuse, and balls that fall out of the world.
#include "game/level/explosion_controller.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"
#include "game/level/cannon_ball_controller.h"
#include "game/shell/constants.h"
#include "tests/game/level/level_test_support.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CannonBallController;
using game::ExplosionController;

// A level object that only records what hit it.
class Target : public game::BaseActor {
 public:
  std::vector<engine::SceneObject*> causes;
  void Explode(engine::SceneObject* cause) override { causes.push_back(cause); }
};

class ExplosionTest : public ::testing::Test {
 protected:
  ExplosionTest() { world().CreateObject("level").AddComponent<level_test::QuietLevel>(); }

  engine::Engine& engine() { return harness_.engine(); }
  engine::World& world() { return engine().world(); }
  void Step(int frames = 1) { harness_.Step(frames); }
  int Layer(const std::string& name) { return engine().project().LayerIndex(name); }

  // A box that floats where it is put (no gravity), with a body when asked.
  engine::SceneObject& Box(const std::string& name, Vec2 at, Vec2 size, bool body = false) {
    engine::SceneObject& o = world().CreateObject(name);
    o.transform().SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize(size);
    if (body) {
      auto& rb = o.AddComponent<engine::Rigidbody2D>();
      rb.SetGravityScale(0);
      rb.SetUseAutoMass(false);
      rb.SetMass(1);
    }
    return o;
  }
  Target& MakeTarget(Vec2 at, bool hard = false, const std::string& tag = "Untagged", bool body = false) {
    engine::SceneObject& o = Box("target", at, {0.4f, 0.4f}, body);
    o.SetTag(tag);
    auto& target = o.AddComponent<Target>();
    target.hardCheckWithExplosion = hard;
    target.InitExplosionsPoints();
    return target;
  }
  ExplosionController& MakeExplosion(Vec2 at, float radius = 3, float push = 2) {
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{"explosion"}, Vec3{at.x, at.y, 0});
    EXPECT_NE(o, nullptr);
    auto& blast = *o->GetComponent<ExplosionController>();
    blast.explosionRadius = radius;
    blast.pushPower = push;
    blast.InitExplosion();
    return blast;
  }
  CannonBallController& MakeBall(const std::string& kind, Vec2 at) {
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{kind}, Vec3{at.x, at.y, 0});
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<CannonBallController>();
  }
  // A static floor whose top is at y = 0.
  void Ground() { Box("ground", {0, -0.5f}, {20, 1}); }

  testing_support::EngineHarness harness_;
  level_test::Listener blasts_{game::Constants::EXPLOSION_NOTIFY};
};

TEST_F(ExplosionTest, TheBlastHitsWhatItSeesPastWallsAndThroughTheTransparentLayers) {
  struct Case {
    const char* what;
    Vec2 target;
    bool hard;              // the target's corners count as explosion points too
    const char* wallLayer;  // nullptr: no wall
    bool hit;
  };
  // The wall stands at x = 1, from y = -0.8 to 0.8; the blast is at the origin.
  const Case cases[] = {
      {"in the open", {2, 0}, false, nullptr, true},
      {"behind the wall", {2, 0}, true, "Default", false},
      {"behind the wall, only its centre checked, peeking over", {2, 1.4f}, false, "Default", false},
      {"behind the wall, a corner seen past its edge", {2, 1.4f}, true, "Default", true},
      {"behind ground", {2, 0}, false, "Static", false},
      {"behind a monster", {2, 0}, false, "Monster", true},
      {"behind debris", {2, 0}, false, "PieceLayer", true},
      {"behind decor", {2, 0}, false, "NoRaycast", true},
      {"behind a saw's sensor", {2, 0}, false, "SawTrigger", true},
      {"behind fire", {2, 0}, false, "Fire", true},
      {"out of reach", {3.5f, 0}, false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Target& target = MakeTarget(c.target, c.hard);
    engine::SceneObject* wall = nullptr;
    if (c.wallLayer) {
      wall = &Box("wall", {1, 0}, {0.2f, 1.6f});
      wall->SetLayer(Layer(c.wallLayer));
    }
    ExplosionController& blast = MakeExplosion({0, 0});
    Step();
    blasts_.senders.clear();
    blast.KillAround();
    EXPECT_EQ(target.causes,
              c.hit ? std::vector<engine::SceneObject*>{&blast.object()} : std::vector<engine::SceneObject*>{});
    EXPECT_EQ(blasts_.senders, std::vector<engine::SceneObject*>{&blast.object()});
    engine().Destroy(&target.object());
    engine().Destroy(&blast.object());
    if (wall) engine().Destroy(wall);
    Step();
  }
}

TEST_F(ExplosionTest, BodiesArePushedByDistanceTimesPowerUnlessTheirTagForbidsIt) {
  struct Case {
    const char* tag;
    Vec2 at;
    Vec2 velocity;  // of a body of mass 1 right after a blast of push 2 at the origin
    bool hit;
  };
  const Case cases[] = {
      {"Untagged", {1.5f, 0}, {3, 0}, true}, {"Untagged", {0, -1}, {0, -2}, true},
      {"Untagged", {0, 0}, {0, 0}, true},  // at the very centre: no push
      {"Sharp", {1, 1}, {2, 2}, false},    // pushed, never hit
      {"Glass", {1, 1}, {2, 2}, true},       {"Monster", {1, 0}, {0, 0}, true},
      {"CannonBall", {1, 0}, {0, 0}, true},  {"Barrel", {1, 0}, {0, 0}, true},
      {"ChainLink", {1, 0}, {0, 0}, true},   {"MonstersBox", {1, 0}, {0, 0}, true},
      {"BossMonster", {1, 0}, {0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " at " << c.at.x << ", " << c.at.y);
    Target& target = MakeTarget(c.at, false, c.tag, true);
    ExplosionController& blast = MakeExplosion({0, 0});
    Step();
    blast.KillAround();
    const Vec2 v = target.object().GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
    EXPECT_EQ(target.causes.size(), c.hit ? 1u : 0u);
    engine().Destroy(&target.object());
    engine().Destroy(&blast.object());
    Step();
  }

  // Without explosion points an actor is neither hit nor pushed.
  engine::SceneObject& bare = Box("bare", {1, 0}, {0.4f, 0.4f}, true);
  auto& unpointed = bare.AddComponent<Target>();
  ExplosionController& blast = MakeExplosion({0, 0});
  Step();
  blast.KillAround();
  EXPECT_TRUE(unpointed.causes.empty());
  EXPECT_FLOAT_EQ(bare.GetComponent<engine::Rigidbody2D>()->velocity().x, 0);
}

TEST_F(ExplosionTest, ABlownExplosionTakesEffectOnceAtFrameFiveAndGoesAwayLater) {
  Target& target = MakeTarget({1, 0});
  ExplosionController& blast = MakeExplosion({0, 0});
  const engine::Ref<engine::SceneObject> blastObject(&blast.object());
  Step();
  blast.Blow();
  blast.Blow();
  EXPECT_TRUE(blast.audioSource->isPlaying()) << "one of its sounds";
  // Clip steps every 0.03 s from the next frame on: the fifth step, after frame 4 is shown, comes 0.12 s in.
  Step(6);
  EXPECT_TRUE(target.causes.empty());
  Step(3);
  EXPECT_EQ(target.causes.size(), 1u);
  // The clip (30 frames) ends, the picture goes, and 3 s after that the object.
  Step(61);
  ASSERT_TRUE(blastObject);
  EXPECT_FALSE(blast.GetMainChild()->object().activeSelf());
  Step(170);
  EXPECT_FALSE(blastObject);
  EXPECT_EQ(target.causes.size(), 1u);
  EXPECT_EQ(blasts_.senders.size(), 1u);
}

TEST_F(ExplosionTest, ABombSetsOffTheOneBesideItAtOnceButNotARedOne) {
  for (const char* second : {"cannonBall", "redBomb"}) {
    SCOPED_TRACE(second);
    CannonBallController& first = MakeBall("cannonBall", {0, 0});
    CannonBallController& next = MakeBall(second, {0.5f, 0});
    Step();
    ASSERT_TRUE(first._explosionController && next._explosionController) << "each made its explosion at set-up";
    EXPECT_FALSE(next._explosionController->object().activeSelf()) << "parked inactive";
    const engine::Ref<engine::SceneObject> nextBall(&next.object());
    const engine::Ref<ExplosionController> nextBlast = next._explosionController;
    const bool red = next.redBomb;  // read now: a ball set off is gone after the steps
    first.Explode(nullptr);
    EXPECT_TRUE(first._explosionController->blowing);
    Step(12);
    EXPECT_EQ(!nextBall, !red) << "the second ball went off without a fuse";
    ASSERT_TRUE(nextBlast);
    EXPECT_EQ(nextBlast->blowing, !red);
    if (nextBall) engine().Destroy(nextBall.get());
    Step(300);
  }
}

TEST_F(ExplosionTest, ALyingBallIgnoresContactsInItsFirstSecondThenBurnsItsFuseAndExplodes) {
  Ground();
  CannonBallController& ball = MakeBall("cannonBall", {0, 0.5f});
  ball.sleepWhenStart = false;  // so that it falls onto the ground in its first second
  const engine::Ref<engine::SceneObject> ballObject(&ball.object());
  Step(50);
  EXPECT_LT(ball.transform().position().y, 0.25f) << "it landed";
  EXPECT_FALSE(ball.IsIgnited());

  Step(30);
  Box("crate", {0, 1}, {0.4f, 0.4f}).AddComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(harness_.StepUntil([&] { return ball.IsIgnited(); }, 60)) << "the crate lit it";
  EXPECT_TRUE(ball.bombAS->isPlaying()) << "the fuse";
  EXPECT_GE(ball.bombAS->pitch(), 0.4f);
  EXPECT_LE(ball.bombAS->pitch(), 2.4f);
  // The fuse: 60 frames of 0.03 s.
  Step(100);
  EXPECT_TRUE(ballObject);
  EXPECT_TRUE(blasts_.senders.empty());
  ASSERT_TRUE(harness_.StepUntil([&] { return !ballObject; }, 20));
  Step(12);
  EXPECT_EQ(blasts_.senders.size(), 1u);
}

TEST_F(ExplosionTest, AContactBombRestsUntilSomethingStrikesIt) {
  Ground();
  CannonBallController& bomb = MakeBall("contactBomb", {0, 0.2f});  // resting on the ground from the start
  const engine::Ref<engine::SceneObject> bombObject(&bomb.object());
  Step(30);
  EXPECT_TRUE(bombObject) << "lying asleep, the ground does not set it off";
  Box("crate", {0, 1}, {0.4f, 0.4f}).AddComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(harness_.StepUntil([&] { return !bombObject; }, 60));
  Step(12);
  EXPECT_EQ(blasts_.senders.size(), 1u);
}

TEST_F(ExplosionTest, AnUnlitBallBelowTheWorldIsRemovedWithItsExplosion) {
  CannonBallController& ball = MakeBall("cannonBall", {0, -12});
  const engine::Ref<engine::SceneObject> ballObject(&ball.object());
  Step();
  const engine::Ref<ExplosionController> parked = ball._explosionController;
  ASSERT_TRUE(parked);
  Step(110);
  EXPECT_TRUE(ballObject) << "the first check comes after 2 s";
  Step(15);
  EXPECT_FALSE(ballObject);
  EXPECT_FALSE(parked);
  EXPECT_TRUE(blasts_.senders.empty());
}

}  // namespace
