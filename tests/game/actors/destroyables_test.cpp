// Breakable objects, tappable bricks and brick walls on the real templates, with real physics: crack stages from
// contacts, fire and explosions, the sharp-hit options, the throw of the pieces, taps, and the groups.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/actors/brick_wall_pool_controller.h"
#include "game/actors/destroying_brick_controller.h"
#include "game/actors/destroying_brick_wall_controller.h"
#include "game/actors/destroying_bricks_pool.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/piece_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/init_game.h"
#include "tests/support/engine_harness.h"
#include "tests/support/quiet_level.h"

namespace {

using game::DestroyingDynamicObjectController;

// The fixture for the template tests. Each test gets its own engine and a level, because the
// breakable does not break while there is no level. Contacts are mostly built by hand and passed
// straight to OnCollisionEnter, so a test picks the exact speed, and frames are stepped only where
// a delay, the pieces or real physics matter.
class DestroyablesTest : public ::testing::Test {
 protected:
  void SetUp() override { world().CreateObject("level").AddComponent<testing_support::QuietLevel>(); }

  engine::Engine& engine() { return harness_.engine(); }
  engine::World& world() { return engine().world(); }

  // An instance of a template, started and with every piece prepared (one a frame).
  template <class T>
  T& Spawn(const std::string& name, engine::Vec3 position, engine::SceneObject* parent = nullptr) {
    // A missing template is reported through EXPECT_NE, as the fatal ASSERT form cannot be used in
    // a function that returns a value. The run goes on after the report, so the dereference below
    // needs the template to exist. The six frames cover the largest set of pieces counted in these
    // tests, the wall's six.
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{name}, position, {}, parent);
    EXPECT_NE(o, nullptr) << name;
    harness_.Step(6);
    return *o->GetComponent<T>();
  }

  // A body that is an actor (or not) to touch things with.
  engine::SceneObject& Body(const std::string& name, engine::Vec3 position, bool actor) {
    // The body has normal gravity and drops as soon as frames are stepped. Tests that use it only
    // as the other side of a hand-made contact place it well away from the breakable, so that no
    // real contact mixes in.
    engine::SceneObject& o = world().CreateObject(name);
    o.transform().SetLocalPosition(position);
    o.AddComponent<engine::Rigidbody2D>();
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.3f, 0.3f});
    if (actor) o.AddComponent<game::BaseActor>();
    return o;
  }

  // Fills in only the other side's collider and body and the relative velocity, with no contact
  // points. The speed is the length of that velocity, so Contact(stone, 400) arrives at exactly
  // 400, which a simulated fall could not promise. The other object should come from Body, which
  // gives it both components.
  static engine::Collision Contact(engine::SceneObject& other, float speed) {
    engine::Collision c;
    c.collider = other.GetComponent<engine::Collider>();
    c.rigidbody = other.GetComponent<engine::Rigidbody2D>();
    c.relativeVelocity = {0, -speed};
    return c;
  }

  // The crack stages the rig shows: the part numbers whose sprites are on.
  static std::vector<std::string> Shown(const DestroyingDynamicObjectController& breakable) {
    // Returns a list and not a single name, so that two stages drawn at once, or none, fail the
    // comparison as surely as the wrong one. A rig that is gone gives an empty list.
    std::vector<std::string> parts;
    engine::Transform* rig = breakable.GetMainChild();
    if (!rig) return parts;
    for (engine::SceneObject* part : rig->object().children()) {
      auto* sprite = part->GetComponent<engine::SpriteRenderer>();
      if (sprite && sprite->enabled()) parts.push_back(part->name());
    }
    return parts;
  }

  testing_support::EngineHarness harness_;
};

TEST_F(DestroyablesTest, HardContactsCrackStageByStageAndTheLastStageBreaksAtOnce) {
  auto& crate = Spawn<DestroyingDynamicObjectController>("crate", {0, 0, 0});
  // Every hit below lies above 300 and not above 500, so each adds one stage and none takes the
  // path of the very hard hit.
  crate.sensitivity = 300;
  crate.sensitivity2 = 500;
  // Four frames are the stages 0 to 3. Three hits lead from 0 to 3, and the fourth finds no
  // further stage to show, which is what breaks the crate.
  ASSERT_EQ(crate._totalFrames, 4);
  EXPECT_EQ(Shown(crate), std::vector<std::string>{"0"});
  engine::SceneObject& stone = Body("stone", {3, 0, 0}, true);

  for (int stage = 1; stage <= 3; ++stage) {
    crate.OnCollisionEnter(Contact(stone, 400));
    EXPECT_EQ(Shown(crate), std::vector<std::string>{std::to_string(stage)}) << "hit " << stage;
  }
  ASSERT_TRUE(crate.audioSource->clip());
  EXPECT_EQ(crate.audioSource->clip()->name(), "sounds/objects/crate_crack");
  EXPECT_TRUE(crate.audioSource->isPlaying());
  EXPECT_FALSE(crate._exploded);
  // 301 is barely above the lower threshold and far below 500, so this break comes from running
  // out of stages and not from the force of the hit. That is why no delay is pending afterwards.
  crate.OnCollisionEnter(Contact(stone, 301));
  EXPECT_TRUE(crate._exploded) << "the fourth crack breaks it without the delay";
  EXPECT_FALSE(crate._isDelayingBeforeBrokeFromHit);
  EXPECT_EQ(crate.audioSource->clip()->name(), "sounds/objects/crate_break");
  EXPECT_TRUE(crate.audioSource->isPlaying());
}

TEST_F(DestroyablesTest, WhatTouchesItDecidesBetweenACrackAScheduledBreakAndNothing) {
  struct Case {
    const char* what;
    bool actor;
    bool heavy;
    float speed;
    int stage;       // shown right after the contact
    bool scheduled;  // a break 0.07 s later
  };
  // Traced with the thresholds 300 and 500: an actor at 300 does nothing, at 500 it cracks one
  // stage, and at 501 it schedules a break and leaves the stage at 0. A heavy actor schedules the
  // break even at 0.5, and a body without BaseActor does nothing even at 5000.
  const Case cases[] = {
      {"slow actor", true, false, 300, 0, false},  // "above" a threshold: equal is not enough, for either
      {"hard actor", true, false, 500, 1, false},       {"very hard actor", true, false, 501, 0, true},
      {"heavy actor, slow", true, true, 0.5f, 0, true}, {"body without an actor", false, false, 5000, 0, false},
  };
  float x = -20;
  for (const Case& c : cases) {
    // Each case gets a fresh glass in a column of its own, 4 units from the last, so neither the
    // stage nor a pending break carries over. The other body starts 3 units above and falls only a
    // few hundredths of a unit in the five frames below, so it does not reach the glass.
    x += 4;
    auto& glass = Spawn<DestroyingDynamicObjectController>("glass", {x, 0, 0});
    glass.sensitivity = 300;
    glass.sensitivity2 = 500;
    engine::SceneObject& other = Body(c.what, {x, 3, 0}, c.actor);
    if (c.heavy) other.GetComponent<game::BaseActor>()->isHeavy = true;
    glass.OnCollisionEnter(Contact(other, c.speed));
    EXPECT_EQ(glass._currentFrame, c.stage) << c.what;
    EXPECT_EQ(glass._isDelayingBeforeBrokeFromHit, c.scheduled) << c.what;
    EXPECT_FALSE(glass._exploded) << c.what;
    if (!c.scheduled) continue;
    // 450 would add a stage at any other time, being above 300 and not above 500, so an unchanged
    // stage shows that the pending break blocks it.
    glass.OnCollisionEnter(Contact(other, 450));
    EXPECT_EQ(glass._currentFrame, c.stage) << c.what << ": contacts are ignored while a break is pending";
    harness_.Step(4);  // 0.067 s
    EXPECT_FALSE(glass._exploded) << c.what;
    harness_.Step(1);  // 0.083 s
    EXPECT_TRUE(glass._exploded) << c.what;
  }
}

TEST_F(DestroyablesTest, ARealFallingActorCracksACrateAndTheGroundNeverDoes) {
  engine::SceneObject& ground = world().CreateObject("ground");
  ground.transform().SetLocalPosition({0, -1, 0});
  // The ground is a bare collider with neither a body nor BaseActor. Its top is at -1 + 0.5 =
  // -0.5, where the bottom of the crate placed at -0.1 lies.
  ground.AddComponent<engine::BoxCollider2D>().SetSize({6, 1});
  // Resting on the ground from the start; the template's own thresholds (4 and 10 units a second).
  auto& crate = Spawn<DestroyingDynamicObjectController>("crate", {0, -0.1f, 0});
  harness_.Step(30);
  EXPECT_EQ(crate._currentFrame, 0) << "settling on the ground is no crack";

  // Dropped from 2 units above the crate's top: about 6.3 units a second at the impact.
  Body("stone", {0, 2.45f, 0}, true);
  // A fall of 2 units takes about 0.64 s, or some 38 frames, so 90 frames leave ample room. The
  // impact at about 6.3 lies between 4 and 10, hence one crack and no scheduled break.
  ASSERT_TRUE(harness_.StepUntil([&] { return crate._currentFrame > 0; }, 90));
  EXPECT_EQ(crate._currentFrame, 1);
  EXPECT_FALSE(crate._isDelayingBeforeBrokeFromHit);
}

TEST_F(DestroyablesTest, FireAddsAStageATickUntilTheLivesRunOut) {
  struct Case {
    const char* name;
    int lives;
    int brokenAtTick;  // 0: never
    // Compared only in the case that never breaks; for the others brokenAtTick is the whole check.
    int stageLeft;
  };
  // Power 10 on 100 lives hurts nine times; the tenth tick takes the last lives, and that is no crack.
  const Case cases[] = {{"glass", 100, 3, 3}, {"crate", 100, 4, 4}, {"crate", 30, 0, 2}};
  float x = -10;
  for (const Case& c : cases) {
    x += 5;
    auto& breakable = Spawn<DestroyingDynamicObjectController>(c.name, {x, 0, 0});
    breakable.canCountLives = true;
    breakable.lives = c.lives;
    int brokenAt = 0;
    // The loop runs on after a break, and past the tenth tick that would use up 100 lives, while
    // brokenAt keeps the first tick only. For the crate with 30 lives the ticks leave 20, 10 and
    // 0: two cracks, then none, and the nine ticks after that must not add a stage either.
    for (int tick = 1; tick <= 12; ++tick) {
      breakable.DecreaseLive(10);
      if (breakable._exploded && brokenAt == 0) brokenAt = tick;
    }
    EXPECT_EQ(brokenAt, c.brokenAtTick) << c.name << " with " << c.lives << " lives";
    if (!c.brokenAtTick) {
      EXPECT_EQ(breakable._currentFrame, c.stageLeft) << c.name;
    }
  }
}

TEST_F(DestroyablesTest, SharpHitsFollowTheObjectsOptions) {
  engine::SceneObject& spike = Body("spike", {0, 5, 0}, true);
  spike.SetTag("Sharp");

  // Without cracking from hits an explosion is one stage; a sharp hit first lets it crack from hits, then breaks.
  auto& sturdy = Spawn<DestroyingDynamicObjectController>("crate", {-6, 0, 0});
  // With this option off, two explosions take the four-stage crate only to stage 2. With the
  // option left alone, one explosion breaks an object at once, as the glass in the test of the
  // thrown pieces shows.
  sturdy.canCrackFromHit = false;
  sturdy.Explode(&spike);
  sturdy.Explode(&spike);
  EXPECT_EQ(sturdy._currentFrame, 2);
  EXPECT_FALSE(sturdy._exploded);
  sturdy.InstantBreaking(&spike);
  EXPECT_TRUE(sturdy.canCrackFromHit);
  EXPECT_TRUE(sturdy._exploded);

  // The first sharp hit is absorbed, the second breaks it.
  auto& tough = Spawn<DestroyingDynamicObjectController>("glass", {-2, 0, 0});
  tough.skipFirstSharpHit = true;
  tough.InstantBreaking(&spike);
  EXPECT_FALSE(tough._exploded);
  tough.InstantBreaking(&spike);
  EXPECT_TRUE(tough._exploded);

  // Breaking from sharp things: spike triggers leave it alone, touching a sharp actor breaks it 0.07 s later.
  auto& fragile = Spawn<DestroyingDynamicObjectController>("glass", {2, 0, 0});
  fragile.breakFromSharp = true;
  fragile.InstantBreaking(&spike);
  EXPECT_FALSE(fragile._exploded);
  // The contact is almost at rest at 0.1, so it is the sharp tag together with breakFromSharp that
  // schedules the break, not the speed.
  fragile.OnCollisionEnter(Contact(spike, 0.1f));
  EXPECT_TRUE(fragile._isDelayingBeforeBrokeFromHit);
  // The delay of 0.07 s ends within the fifth frame, so six frames are enough.
  ASSERT_TRUE(harness_.StepUntil([&] { return fragile._exploded; }, 6));
}

TEST_F(DestroyablesTest, ABreakThrowsThePiecesAwayFromTheCauseOneAFrameAndTheObjectGoesLater) {
  engine::PhysicsWorld::Find()->SetGravity({0, 0});  // so that a piece's velocity is its impulse alone
  auto& glass = Spawn<DestroyingDynamicObjectController>("glass", {0, 0, 0});
  ASSERT_EQ(glass._pieceControllers.size(), 4u);
  for (const auto& piece : glass._pieceControllers) {
    ASSERT_TRUE(piece.get());
    EXPECT_FALSE(piece->object().activeSelf()) << "prepared pieces wait hidden";
  }
  engine::SceneObject& bomb = world().CreateObject("bomb");
  bomb.transform().SetLocalPosition({-1, 0.5f, 0});
  // The handle reads empty once the object is destroyed, so it can be asked at the end of the
  // test, when the plain reference glass must no longer be used.
  const engine::Ref<engine::SceneObject> object(&glass.object());
  glass.Explode(&bomb);

  ASSERT_TRUE(glass._exploded);
  EXPECT_FALSE(glass.GetMainChild()->object().activeSelf());
  // The broken object loses its body within the same call, so only the pieces go on moving.
  EXPECT_EQ(glass.object().GetComponent<engine::Rigidbody2D>(), nullptr);
  auto velocityOf = [](const engine::Ref<game::PieceController>& piece) {
    return piece->object().GetComponent<engine::Rigidbody2D>()->velocity();
  };
  // The offset from the bomb is not normalized, so a piece twice as far away is thrown twice as
  // fast. Dividing by the mass turns the impulse into the velocity that the body reports.
  auto expectedOf = [&](const engine::Ref<game::PieceController>& piece) {
    const auto* body = piece->object().GetComponent<engine::Rigidbody2D>();
    const engine::Vec2 away = (piece->transform().position() - bomb.transform().position()).xy();
    return away * (glass.pushPiecesForce / body->mass());
  };
  // Piece 0 already has its velocity when Explode returns, before a frame is stepped. Piece 1 gets
  // its own after one Step and piece 2 after two, so the Step must stay at the end of the loop.
  for (size_t i = 0; i < glass._pieceControllers.size(); ++i) {
    const auto& piece = glass._pieceControllers[i];
    EXPECT_TRUE(piece->object().activeSelf());
    EXPECT_EQ(piece->object().parent(), glass.object().parent()) << "pieces leave the object";
    // Piece i is thrown in the i-th frame after the break, pieces after it still wait.
    const engine::Vec2 expected = expectedOf(piece);
    EXPECT_NEAR(velocityOf(piece).x, expected.x, 1e-3f) << "piece " << i;
    EXPECT_NEAR(velocityOf(piece).y, expected.y, 1e-3f) << "piece " << i;
    if (i + 1 < glass._pieceControllers.size()) {
      EXPECT_NEAR(velocityOf(glass._pieceControllers[i + 1]).x, 0, 1e-3f) << "piece " << i + 1 << " too early";
    }
    harness_.Step();
  }
  // Four seconds are 240 frames, and the loop above used one for each of the four pieces. 4 + 235
  // = 239 frames leave the object alive, and two more, 241 in all, must remove it. A change in the
  // number of pieces shifts this sum.
  harness_.Step(60 * 4 - 5);
  EXPECT_TRUE(object.get()) << "gone 4 s after the break, not before";
  harness_.Step(2);
  EXPECT_FALSE(object.get());
}

TEST_F(DestroyablesTest, NothingBreaksOutsideALevel) {
  auto& glass = Spawn<DestroyingDynamicObjectController>("glass", {0, 0, 0});
  // Takes away the level that SetUp made, after the glass has started in it. The frame that
  // follows lets the destruction take effect, and the static levelController then reads empty.
  engine().Destroy(world().FindObjectsOfType<testing_support::QuietLevel>().front());
  harness_.Step();
  ASSERT_FALSE(game::LevelController::levelController);
  glass.Explode(nullptr);
  glass.InstantBreaking(nullptr);
  EXPECT_FALSE(glass._exploded);
}

TEST_F(DestroyablesTest, AWallPieceFliesAwayFromTheExplosionInProportionToItsDistance) {
  auto& wall = Spawn<game::DestroyingBrickWallController>("brickWall", {0, 0, 0});
  ASSERT_EQ(wall._pieceControllers.size(), 6u);
  game::PieceController& piece = *wall._pieceControllers.front().get();
  engine::SceneObject& explosion = world().CreateObject("explosion");
  // The explosion is put exactly 2 units to the left of the first piece, so the whole push must be
  // along x and the y part must be zero.
  explosion.transform().SetLocalPosition(piece.transform().position() - engine::Vec3{2, 0, 0});
  wall.Explode(&explosion);

  ASSERT_TRUE(wall._exploded);
  EXPECT_FALSE(wall.spriteRenderer()->enabled());
  EXPECT_FALSE(wall._collider->enabled());
  const auto* body = piece.object().GetComponent<engine::Rigidbody2D>();
  // No frame runs between Explode and this line, so gravity, which stays on in this test, has
  // added nothing and velocity times mass is the bare impulse. The expected 7 over a distance of 2
  // is 3.5 per unit.
  const engine::Vec2 impulse = body->velocity() * body->mass();
  EXPECT_NEAR(impulse.x, 7, 1e-4f);
  EXPECT_NEAR(impulse.y, 0, 1e-4f);
}

TEST_F(DestroyablesTest, AWallGroupShattersWholeAtOneExplosionWithOneSound) {
  engine::SceneObject& group = world().CreateObject("walls");
  group.AddComponent<game::BrickWallPoolController>();
  std::vector<game::DestroyingBrickWallController*> walls;
  for (int i = 0; i < 3; ++i) {
    // Made without Spawn, which would step frames between the walls and let the group start before
    // all three are its children.
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{"brickWall"}, {i * 0.6f, 0, 0}, {}, &group);
    walls.push_back(o->GetComponent<game::DestroyingBrickWallController>());
  }
  harness_.Step();  // the group takes its walls as a level's first frame finds them: all there
  // The handles outlive the walls: at the end they tell whether the objects are gone, when the
  // pointers in walls may no longer be followed.
  std::vector<engine::Ref<engine::SceneObject>> objects;
  for (auto* wall : walls)
    objects.emplace_back(&wall->object());
  engine::SceneObject& explosion = world().CreateObject("explosion");
  explosion.transform().SetLocalPosition({2, 0, 0});

  // The middle wall is hit, yet the sound is expected from wall 0, so the group picks the source
  // by its order and not by which wall was struck.
  walls[1]->Explode(&explosion);
  for (size_t i = 0; i < walls.size(); ++i) {
    EXPECT_TRUE(walls[i]->_exploded) << "wall " << i;
    EXPECT_EQ(walls[i]->_explosionPos.x, 2) << "wall " << i << " takes the same explosion";
    EXPECT_EQ(walls[i]->brickWallAS->isPlaying(), i == 0) << "only the group's first wall sounds";
  }
  harness_.Step(60 * 4 + 1);
  for (const auto& o : objects)
    EXPECT_FALSE(o.get()) << "every wall goes 4 s later";
}

// Adds a camera and a pointer to the level, since taps arrive as screen positions. With gravity
// off the bricks keep their places, and their pieces move by their impulses alone.
class TappableBricksTest : public DestroyablesTest {
 protected:
  void SetUp() override {
    DestroyablesTest::SetUp();
    engine::PhysicsWorld::Find()->SetGravity({0, 0});  // the bricks stay where they are put
    engine::SceneObject& o = world().CreateObject("camera");
    camera_ = &o.AddComponent<engine::Camera>();
    // This static outlives the test while the camera belongs to the test's engine, so TearDown has
    // to clear it or the next test would find a dangling pointer. TearDown runs before harness_ is
    // destroyed.
    game::InitGame::cameraGame = camera_;
  }
  void TearDown() override { game::InitGame::cameraGame = nullptr; }

  // A press and release by the pointer at a world point, stepping the frame of the press.
  void Tap(engine::Vec2 world) {
    // The press and the release each get a frame, so a tap costs two frames, which counts in the
    // timing of the tests below.
    engine::Input& input = engine().input();
    input.PointerDown(camera_->WorldToScreen(world), std::nullopt);
    harness_.Step();
    input.PointerUp(camera_->WorldToScreen(world), std::nullopt);
    harness_.Step();
  }

  game::DestroyingBrickController& Brick(engine::Vec3 at, engine::SceneObject* group = nullptr) {
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{"brick"}, at, {}, group);
    auto* brick = o->GetComponent<game::DestroyingBrickController>();
    // Set before the first frame, so the brick already knows when it starts whether it belongs to
    // a group. No frame is stepped here, so a brick's age begins with the test's own first Step.
    brick->brickForPool = group != nullptr;
    return *brick;
  }

  engine::Camera* camera_ = nullptr;
};

TEST_F(TappableBricksTest, TapsCountFromTheBricksFirstSevenTenthsOfASecondOnAndBreakIt) {
  auto& brick = Brick({0, 0, 0});
  const engine::Ref<engine::SceneObject> object(&brick.object());
  // The brick takes taps from 0.7 s on, which is 42 frames. The first press falls in frame 21, too
  // early. The far one falls in frame 43, when only its distance can be the reason to ignore it,
  // and the last in frame 45 breaks the brick.
  harness_.Step(20);
  Tap({0.9f, 0});  // 0.5 units from the brick's edge: inside the touch area
  EXPECT_FALSE(brick._breaked) << "too early";
  harness_.Step(20);
  Tap({3, 0});
  EXPECT_FALSE(brick._breaked) << "too far";
  Tap({0.9f, 0});
  ASSERT_TRUE(brick._breaked);
  EXPECT_FALSE(brick._hardCollider->enabled());
  EXPECT_EQ(brick._rigidBody->bodyType(), engine::RigidbodyType2D::Kinematic);
  EXPECT_TRUE(brick.brickAS->isPlaying());

  // Three or four pieces (five templates), thrown after the first crush frame. They knock into one another as
  // they go, so their momentum together is what tells that each got its baked impulse.
  ASSERT_GE(brick._pieceControllers.size(), 3u);
  ASSERT_LE(brick._pieceControllers.size(), 4u);
  harness_.Step(10);
  engine::Vec2 momentum, baked;
  for (const auto& piece : brick._pieceControllers) {
    ASSERT_TRUE(piece.get());
    EXPECT_TRUE(piece->object().activeInHierarchy());
    const auto* body = piece->object().GetComponent<engine::Rigidbody2D>();
    momentum = momentum + body->velocity() * body->mass();
    baked = baked + piece->preBakedVectorOfForce;
  }
  EXPECT_NEAR(momentum.x, baked.x, 1e-3f);
  EXPECT_NEAR(momentum.y, baked.y, 1e-3f);
  ASSERT_TRUE(harness_.StepUntil([&] { return !brick.GetMainChild()->object().activeSelf(); }, 30))
      << "hidden when the crush ends";
  // The wait above stops on the frame that hides the brick, and the 5 s count from there: after
  // 299 frames the object is still present, and after 301 it must be gone.
  harness_.Step(60 * 5 - 1);
  EXPECT_TRUE(object.get());
  harness_.Step(2);
  EXPECT_FALSE(object.get()) << "removed 5 s after the crush";
}

TEST_F(TappableBricksTest, ATapOnOneBrickOfAGroupBreaksTheWholeGroupAndNoOtherBrick) {
  engine::SceneObject& group = world().CreateObject("bricks");
  auto& pool = group.AddComponent<game::DestroyingBricksPool>();
  std::vector<game::DestroyingBrickController*> grouped;
  for (int i = 0; i < 3; ++i)
    grouped.push_back(&Brick({i * 0.8f, 0, 0}, &group));
  auto& lone = Brick({0, 3, 0});
  // 45 frames are 0.75 s, past the 0.7 s during which a brick ignores taps. They also give the
  // pool the frames it needs to collect its children.
  harness_.Step(45);
  ASSERT_EQ(pool._bricksPool.size(), 3u);
  EXPECT_TRUE(grouped[0]->_isPartOfAllBricksDestroyingPool);

  Tap({1.6f, -0.5f});  // below the last brick of the group
  for (size_t i = 0; i < grouped.size(); ++i)
    EXPECT_TRUE(grouped[i]->_breaked) << "brick " << i;
  EXPECT_FALSE(lone._breaked);
}

}  // namespace
