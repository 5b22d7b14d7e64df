// The cannon with its real template, balls and physics: the barrel's turn while a point is held (six degrees a
// frame, never below the horizontal, lower-left points ignored), arc and straight shots that land where they were
// aimed, the recoil chosen by the barrel's angle, the shot pause, presses the interface took, the locks, the touch
// marker, and the self-firing eliminator cannon (mirrored too).
#include "game/level/cannon_controller.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/clips/movie_clip_base.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/last_touch_controller.h"
#include "game/shell/constants.h"
#include "tests/game/level/level_test_support.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CannonBallController;
using game::CannonController;

// World units. Aim points below are given as offsets from here, so an offset of {5, 1} means a
// touch at {-1, -1}.
constexpr Vec3 kCannonAt{-6, -2, 0};  // the trunnion, which is the barrel's pivot

// Angle of a direction in degrees, counter-clockwise from the positive x axis and between -180 and
// 180: {3, 3} gives 45 and its mirror {-3, 3} gives 135, not -45.
float Degrees(Vec2 d) {
  return std::atan2(d.y, d.x) / engine::kDegToRad;
}

// Each test gets its own engine, a level object and a listener for the cannon's shot notices. The
// cannon, its balls and the marker are built from templates, so the child names used in the
// helpers must match those in the cannon template.
class CannonTest : public ::testing::Test {
 protected:
  CannonTest() {
    level_ = &world().CreateObject("level").AddComponent<level_test::QuietLevel>();
    // The touch marker is instantiated from this template.
    level_->lastTouchPrefab = {"touchMarker"};
  }

  engine::Engine& engine() { return harness_.engine(); }
  engine::World& world() { return engine().world(); }
  void Step(int frames = 1) { harness_.Step(frames); }

  // The scale is set before the first frame, so whatever the cannon works out in that frame
  // already sees the mirroring. Control is granted only afterwards. The eliminator test does not
  // use this helper because its fields must be set before that frame.
  CannonController& MakeCannon(float scaleX = 1) {
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{"cannon"}, kCannonAt);
    EXPECT_NE(o, nullptr);
    o->transform().SetLocalScale({scaleX, 1, 1});
    Step();
    auto& cannon = *o->GetComponent<CannonController>();
    cannon.canControl = true;
    return cannon;
  }
  static engine::Transform& Barrel(CannonController& c) { return c.object().FindChild("dulo")->transform(); }
  // World position of the point where straight shots start. It is a child of the barrel, so it
  // moves whenever the barrel turns and has to be read again after a turn.
  static Vec2 Muzzle(CannonController& c) {
    return Barrel(c).object().FindChild("cannonBallPoint")->transform().position().xy();
  }
  // The sequence the base is playing, found by its frames.
  static std::string BaseSequence(CannonController& c) {
    auto* player = c.object().FindChild("cannonBaza")->GetComponent<game::MovieClipBase>()->GetAnimationOfMovieClip();
    for (const auto& [name, sequence] : *player->sequenceArray) {
      // Compares addresses, not contents: the player points at the frame list of the sequence it
      // is playing, so two sequences with equal frames are still told apart. An empty name means
      // that none matched.
      if (player->animationFrameArray == &sequence._frames) return name;
    }
    return "";
  }

  // The screen point is what lets a canvas claim the press. Only the interface test passes one;
  // the others give a world point alone.
  void Press(Vec2 world, std::optional<Vec2> screen = {}) { engine().input().PointerDown(screen, world); }
  void Release(Vec2 world, std::optional<Vec2> screen = {}) { engine().input().PointerUp(screen, world); }
  // Press, hold for some frames, release at the same point.
  void Tap(Vec2 world, int heldFrames = 3) {
    // The frame after the release lets the cannon react to it, so on return the recoil can be read
    // while the ball may still be inside the barrel.
    Press(world);
    Step(heldFrames);
    Release(world);
    Step();
  }
  std::vector<CannonBallController*> Balls() { return world().FindObjectsOfType<CannonBallController>(); }
  // Steps until the cannon has fired a ball; the ball, or nullptr.
  CannonBallController* NextBall(size_t before = 0, int maxFrames = 30) {
    // Pass the number of balls already in the world as `before`, or an old ball satisfies the wait
    // at once. The count is checked again after the wait because running out of frames must give
    // nullptr, and the last ball in the list is taken as the new one.
    harness_.StepUntil([&] { return Balls().size() > before; }, maxFrames);
    return Balls().size() > before ? Balls().back() : nullptr;
  }

  // Declared first, so it is built before the level reference and the listener and destroyed after
  // them.
  testing_support::EngineHarness harness_;
  engine::Ref<level_test::QuietLevel> level_;  // reads as missing once the "no level" case has destroyed it
  level_test::Listener shots_{game::Constants::SHOOT_CANNON_NOTIFY};
};

// Fourteen frames allow 84 degrees of turn, more than any target here, so both the climb and the
// stop at the target are checked.
TEST_F(CannonTest, HoldingTurnsTheBarrelSixDegreesAFrameTowardsTheArcsFirstStep) {
  struct Case {
    const char* what;
    Vec2 offset;   // from the pivot
    float target;  // degrees; < 0: the barrel must not move
  };
  // Taken from the solver so that it follows any change there. For {3, 2.5} the speed is about
  // {4.32, 7.06}, so the first step is about {0.072, 0.114} and the angle about 58 degrees: nine
  // frames reach 54 and the tenth stops at the target instead of going on to 60.
  const float arcTarget = [] {
    game::CannonPath path(kCannonAt.xy(), -9.81f);
    path.GetMouseDownVelocity(kCannonAt.xy() + Vec2{3, 2.5f}, true);
    return Degrees(path.FirstStep() - kCannonAt.xy());
  }();
  const Case cases[] = {
      {"an arc: towards its first step", {3, 2.5f}, arcTarget},
      {"just above the pivot: at the point itself", {4, 0.1f}, Degrees({4, 0.1f})},
      {"below the pivot: raised to level, never down", {4, -0.15f}, Degrees({4, 0.01f})},
      {"lower left of the muzzle: ignored", {-2, -1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CannonController& cannon = MakeCannon();
    // The expected angles are counted from zero.
    Barrel(cannon).SetLocalRotation(0);
    Press(kCannonAt.xy() + c.offset);
    for (int frame = 1; frame <= 14; ++frame) {
      Step();
      // Targets under six degrees are reached in the first frame: {4, 0.1} is about 1.4 degrees,
      // so the minimum picks the target straight away.
      const float expected = c.target < 0 ? 0 : std::min(6.0f * static_cast<float>(frame), c.target);
      ASSERT_NEAR(Barrel(cannon).localRotation(), expected, 1e-3f) << "after frame " << frame;
    }
    Release(kCannonAt.xy() + c.offset);
    // The release may fire a shot. Waiting lets that ball appear, so the clean-up below finds it
    // and the next case starts without balls.
    Step(40);
    engine().Destroy(&cannon.object());
    for (CannonBallController* ball : Balls())
      engine().Destroy(&ball->object());
    Step();
  }
  // Above 50 degrees the turn needs at least nine frames. A smaller target would leave the limit
  // per frame hardly tested.
  EXPECT_GT(arcTarget, 50.0f) << "the arc case turns for more than a few frames";
}

// One cannon fires all the shots, which also shows that the marker is reused rather than made
// again for each shot.
TEST_F(CannonTest, AReleaseFiresOneBallAlongTheSolvedArcThroughThePoint) {
  struct Case {
    Vec2 offset;
    const char* recoil;
  };
  const Case cases[] = {{{3, 2.5f}, "deformat"}, {{5, 1}, "otkat"}, {{2, 4}, "deformat"}, {{7, 0.6f}, "otkat"}};
  CannonController& cannon = MakeCannon();
  // Without this, a tap that comes soon after the previous ball would fall into the shot pause and
  // be dropped.
  cannon.delayBetweenShoot = 0;
  for (const Case& c : cases) {
    const Vec2 target = kCannonAt.xy() + c.offset;
    SCOPED_TRACE(testing::Message() << "aimed " << c.offset.x << ", " << c.offset.y << " from the pivot");
    const size_t before = Balls().size();
    Tap(target);
    // Read before waiting for the ball, while the recoil started by the release is the sequence
    // being played.
    EXPECT_EQ(BaseSequence(cannon), c.recoil) << "at " << cannon.duloRotation() << " degrees";
    CannonBallController* ball = NextBall(before);
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->transform().position().x, kCannonAt.x, 1e-4f) << "an arc starts at the pivot";
    const engine::Ref<engine::SceneObject> flying(&ball->object());
    // Stops on the first frame at or past the target's x. The height is therefore sampled up to a
    // frame late, which the tolerance below has to cover.
    ASSERT_TRUE(harness_.StepUntil([&] { return flying->transform().position().x >= target.x; }, 240));
    EXPECT_NEAR(flying->transform().position().y, target.y, 0.25f);
    EXPECT_FALSE(ball->IsIgnited()) << "nothing touched it";
  }
  // One entry per tap, each naming the cannon as sender: four cases, four notices.
  EXPECT_EQ(shots_.senders, std::vector<engine::SceneObject*>(std::size(cases), &cannon.object()));
  // The marker was made at the first shot and follows the last one.
  game::LastTouchController* marker = level_->lastTouchController.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(world().FindObjectsOfType<game::LastTouchController>().size(), 1u);
  const Vec2 last = kCannonAt.xy() + cases[std::size(cases) - 1].offset;
  EXPECT_NEAR(marker->transform().position().x, last.x, 1e-4f);
  EXPECT_NEAR(marker->transform().position().y, last.y, 1e-4f);
}

// Low points skip the arc solver. The ball leaves from the muzzle, not the pivot, and its velocity
// is the vector from muzzle to release point times a constant.
TEST_F(CannonTest, ALowReleaseIsAStraightShotFromTheMuzzleAtTheRawPoint) {
  struct Case {
    const char* what;
    Vec2 offset;
  };
  const Case cases[] = {
      {"just above the pivot", {4, 0.1f}},
      {"below the pivot: the barrel is clamped level, the shot is not", {4, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CannonController& cannon = MakeCannon();
    const Vec2 release = kCannonAt.xy() + c.offset;
    Release(release);  // a tap without a held frame
    Step();
    EXPECT_EQ(BaseSequence(cannon), "otkat");
    const Vec2 muzzle = Muzzle(cannon);
    EXPECT_GT(muzzle.y, kCannonAt.y - 1e-4f) << "the barrel never points down";
    CannonBallController* ball = NextBall();
    ASSERT_NE(ball, nullptr);
    // NextBall stops on the first frame that has the ball, so this is still the launch velocity;
    // further frames would let gravity change it. For the point below the pivot the release is at
    // y = -3 and the muzzle no lower than about -2, so the ball starts downwards at about 5 or
    // more although the barrel is level.
    const Vec2 v = ball->GetBombRigidBody()->velocity();
    const Vec2 expected = (release - muzzle) * 5;  // the default power 25 x 0.2
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
    EXPECT_NEAR(ball->transform().position().x, muzzle.x, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, muzzle.y, 1e-4f);
    // The spin is checked as a range, above -360 and up to -240; negative means clockwise.
    EXPECT_LE(ball->GetBombRigidBody()->angularVelocity(), -240);
    EXPECT_GT(ball->GetBombRigidBody()->angularVelocity(), -360);
    engine().Destroy(&cannon.object());
    engine().Destroy(&ball->object());
    Step();
  }
}

TEST_F(CannonTest, TheShotPauseRunsFromTheBallsLeavingForDelayBetweenShoot) {
  CannonController& cannon = MakeCannon();
  const Vec2 target = kCannonAt.xy() + Vec2{5, 1};
  Tap(target);
  EXPECT_FALSE(cannon.isPauseBeforeShoot()) << "not at the release: the ball has not left yet";
  ASSERT_NE(NextBall(), nullptr);
  EXPECT_TRUE(cannon.isPauseBeforeShoot());
  // Dropped, not queued: no second ball follows in the frames below, and the final count of
  // notices shows that this tap sent none.
  Tap(target);  // inside the pause: dropped
  Step(10);
  EXPECT_EQ(Balls().size(), 1u);
  ASSERT_TRUE(harness_.StepUntil([&] { return !cannon.isPauseBeforeShoot(); }, 40));
  Tap(target);
  // The first ball is still in the world, so only a count above one proves a new shot.
  EXPECT_NE(NextBall(1), nullptr);
  EXPECT_EQ(shots_.senders.size(), 2u);
}

TEST_F(CannonTest, LockedLevelsAndDroppedReleasesFireNothing) {
  struct Case {
    const char* what;
    std::function<void(CannonController&)> set;
    Vec2 offset;
  };
  // The same offset fires in the other tests, so in the cases that use it only the lock can
  // explain the missing ball.
  const Vec2 good{5, 1};
  const Case cases[] = {
      {"locked", [](CannonController& c) { c.canControl = false; }, good},
      {"won", [](CannonController& c) { c.LevelPassed(); }, good},
      {"a tutorial level", [this](CannonController&) { level_->tutorialLevel = true; }, good},
      {"no level", [this](CannonController&) { engine().Destroy(&level_->object()); }, good},
      {"too close to the cannon", [](CannonController&) {}, {0.5f, 0.3f}},
      {"lower left of the muzzle", [](CannonController&) {}, {-2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CannonController& cannon = MakeCannon();
    c.set(cannon);
    Tap(kCannonAt.xy() + c.offset);
    Step(20);
    EXPECT_TRUE(Balls().empty());
    EXPECT_TRUE(shots_.senders.empty());
    engine().Destroy(&cannon.object());
    // The reference is empty only after the case that destroyed the level. The other cases keep
    // the level and just need the tutorial flag cleared; that one needs a frame to pass and a new
    // level for the cases after it.
    if (level_) {
      level_->tutorialLevel = false;
      continue;
    }
    Step();
    level_ = &world().CreateObject("level").AddComponent<level_test::QuietLevel>();
  }
}

TEST_F(CannonTest, APressTheInterfaceTookNeverTurnsOrFires) {
  CannonController& cannon = MakeCannon();
  engine::SceneObject& canvas = world().CreateObject("canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& cover = world().CreateObject("pause", &canvas);
  auto& rect = cover.AddComponent<engine::RectTransform>();
  // Anchors from corner to corner stretch the image over the whole canvas, so the screen point
  // used below lies on it.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  auto& image = cover.AddComponent<engine::Image>();
  const Vec2 target = kCannonAt.xy() + Vec2{5, 1};
  const Vec2 screen{100, 100};

  Press(target, screen);
  Step(5);
  Release(target, screen);
  Step(20);
  EXPECT_TRUE(Balls().empty());
  EXPECT_FLOAT_EQ(Barrel(cannon).localRotation(), 0);

  // Repeating the same touch with only this flag changed shows that the image, not the aim or the
  // cannon's state, blocked the first one.
  image.raycastTarget = false;  // the same press now falls through to the game
  Press(target, screen);
  Step(5);
  Release(target, screen);
  EXPECT_NE(NextBall(), nullptr);
}

TEST_F(CannonTest, TutorialShotsComeFromTheHandsAndLeaveNoMarker) {
  // This flag makes the cannon ignore taps, as the locked cases show, but a direct ShootToPoint
  // call still fires.
  level_->tutorialLevel = true;
  CannonController& cannon = MakeCannon();
  cannon.ShootToPoint(kCannonAt + Vec3{5, 1, 0});
  EXPECT_NE(NextBall(), nullptr);
  EXPECT_EQ(shots_.senders.size(), 1u) << "a tutorial shot still counts";
  EXPECT_FALSE(level_->lastTouchController);
  EXPECT_TRUE(world().FindObjectsOfType<game::LastTouchController>().empty());
}

TEST_F(CannonTest, AnEliminatorCannonFiresAtItsMarkerUntilTheSunrise) {
  for (const float scaleX : {1.0f, -1.0f}) {
    SCOPED_TRACE(scaleX > 0 ? "facing right" : "mirrored, facing left");
    engine::SceneObject& aim = world().CreateObject("aim");
    aim.transform().SetPosition(kCannonAt + Vec3{3 * scaleX, 3, 0});
    auto& aimSprite = aim.AddComponent<engine::SpriteRenderer>();
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{"cannon"}, kCannonAt);
    o->transform().SetLocalScale({scaleX, 1, 1});
    auto& cannon = *o->GetComponent<CannonController>();
    // Set before the first frame, because by the end of that frame the marker is hidden and the
    // barrel already turned.
    cannon.eliminatorCannon = true;
    cannon.shotFrequency = 1;
    cannon.aimObject = &aim;
    Step();
    EXPECT_FALSE(aimSprite.enabled());
    // Turned at once: the muzzle lies on the line from the pivot to the marker.
    const Vec2 toMuzzle = Muzzle(cannon) - kCannonAt.xy();
    EXPECT_NEAR(Degrees(toMuzzle), Degrees({3 * scaleX, 3}), 0.01f);

    // Balls that fall away are removed, so shots are counted by the balls set up: each takes 50 orders.
    const int order0 = CannonBallController::order;
    // The counter is shared by all balls and keeps growing, so only its change since this pass
    // began counts: a rise of 100 means two shots.
    auto fired = [&] { return (CannonBallController::order - order0) / 50; };
    Step(50);
    EXPECT_EQ(fired(), 0) << "the first shot comes after shotFrequency";
    CannonBallController* ball = NextBall(0, 30);
    ASSERT_NE(ball, nullptr);
    const Vec2 v = ball->GetBombRigidBody()->velocity();
    // A straight shot from the muzzle even though the marker is high; a player's release at a
    // point like this would be solved as an arc.
    const Vec2 expected = (aim.transform().position().xy() - Muzzle(cannon)) * 5;
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
    EXPECT_TRUE(harness_.StepUntil([&] { return fired() == 2; }, 61)) << "and then every shotFrequency";

    engine::SendMessage(*o, "ButtonPressedMessage");  // a level button fires one more at once
    EXPECT_TRUE(harness_.StepUntil([&] { return fired() == 3; }, 10));
    level_->isSunriseStarted = true;
    // More than two firing periods, so a timer still running would show up as extra shots.
    Step(150);
    EXPECT_EQ(fired(), 3);
    EXPECT_TRUE(shots_.senders.empty()) << "eliminator shots are not counted";
    EXPECT_FALSE(level_->lastTouchController);

    // Both passes share the level, so the mirrored cannon would never fire if this stayed set. The
    // balls are removed below for a similar reason: a leftover one would end the next pass's wait
    // for its first ball at once.
    level_->isSunriseStarted = false;
    engine().Destroy(o);
    engine().Destroy(&aim);
    for (CannonBallController* b : Balls())
      engine().Destroy(&b->object());
    Step();
  }
}

}  // namespace
