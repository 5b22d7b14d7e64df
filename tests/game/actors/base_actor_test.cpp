// The actor base: lives and the one NoLives, explosion points by collider kind, finding the main child, the stored
// body type, joints that go with the actor, and the order of its removal.
#include "game/actors/base_actor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Vec3;

// Records which of the virtual operations ran, in order.
class Recorder : public game::BaseActor {
 public:
  // Each entry pairs the operation with the lives left when it ran, so a test sees the order of
  // calls and also that the amount is already subtracted by then: the first hit of 10 on 100 lives
  // records "hurt 90", not "hurt 100".
  std::vector<std::string> calls;
  // Optional and owned by the test: while it is null nothing is noted, otherwise the target must
  // outlive the call that removes the actor.
  bool* objectAliveAtDestroy = nullptr;
  void DecreaseLiveMovieClip() override { calls.push_back("hurt " + std::to_string(lives)); }
  void NoLives() override { calls.push_back("none " + std::to_string(lives)); }
  void DestroyMovieClipActor() override {
    calls.push_back("destroying");
    if (objectAliveAtDestroy) *objectAliveAtDestroy = object().alive();
  }
};

// GoogleTest builds a new fixture for each test, so every test has its own engine and world, and
// names can be reused between tests.
class BaseActorTest : public ::testing::Test {
 protected:
  engine::World& world() { return harness_.engine().world(); }
  engine::SceneObject& Make(const std::string& name) { return world().CreateObject(name); }

  testing_support::EngineHarness harness_;
};

TEST_F(BaseActorTest, FireTakesLivesUntilNoneAreLeftAndNoLivesRunsOnce) {
  auto& actor = Make("monster").AddComponent<Recorder>();
  // Ten ticks of 10 use up the 100 lives; the last two hit an actor that has already run out and
  // must leave no entry.
  for (int tick = 0; tick < 12; ++tick)
    actor.DecreaseLive(10);
  std::vector<std::string> expected;
  // Nine hurts, from 90 down to 10. The tenth tick reaches 0 and records "none 0" in place of a
  // "hurt 0", so a tick runs one of the two operations, not both.
  for (int left = 90; left >= 10; left -= 10)
    expected.push_back("hurt " + std::to_string(left));
  expected.push_back("none 0");  // exactly 0 counts as run out
  EXPECT_EQ(actor.calls, expected);
  EXPECT_FALSE(actor.canDecreaseLives());
  EXPECT_EQ(actor.lives, 0) << "ticks after the end change nothing";

  // Zero and negative amounts still count as a hurt while lives last (nothing clamps them).
  auto& other = Make("other").AddComponent<Recorder>();
  // The amount is subtracted as it comes: 100 - 0 leaves 100, and 100 - (-5) raises the lives to
  // 105.
  other.DecreaseLive(0);
  other.DecreaseLive(-5);
  EXPECT_EQ(other.calls, (std::vector<std::string>{"hurt 100", "hurt 105"}));
}

TEST_F(BaseActorTest, ExplosionPointsFollowTheColliderKindWhenAskedFor) {
  struct Case {
    const char* name;
    bool hard;
    std::vector<Vec3> points;
  };
  // The order of the points matters, since they are compared index by index. The box of size 2 x 1
  // gives its corners at half extents 1 and 0.5, then the centre; the circle of radius 0.4 gives
  // its four axis points, then the centre. A polygon adds just a second origin, and without a
  // collider, or with the hard check off, the centre alone remains.
  const Case cases[] = {
      {"box", true, {{-1, -0.5f, 0}, {1, -0.5f, 0}, {-1, 0.5f, 0}, {1, 0.5f, 0}, {0, 0, 0}}},
      {"box", false, {{0, 0, 0}}},
      {"circle", true, {{0.4f, 0, 0}, {-0.4f, 0, 0}, {0, 0.4f, 0}, {0, -0.4f, 0}, {0, 0, 0}}},
      {"polygon", true, {{0, 0, 0}, {0, 0, 0}}},
      {"none", true, {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    engine::SceneObject& o = Make(c.name);
    // Points in world space would come out shifted by (3, 2).
    o.transform().SetLocalPosition({3, 2, 0});  // points stay in the actor's own space
    const std::string kind = c.name;
    if (kind == "box") {
      auto& box = o.AddComponent<engine::BoxCollider2D>();
      box.SetSize({2, 1});
      // With the offset applied, the first corner would be (4, 4.5) instead of (-1, -0.5).
      box.SetOffset({5, 5});  // the offset is not applied
    } else if (kind == "circle") {
      o.AddComponent<engine::CircleCollider2D>().SetRadius(0.4f);
    } else if (kind == "polygon") {
      o.AddComponent<engine::PolygonCollider2D>().SetPoints({{0, 0}, {1, 0}, {0, 1}});
    }
    // The collider is already on the object and the flag is set before the points are built; no
    // frame is stepped in between, so the call itself has to do the work.
    auto& actor = o.AddComponent<Recorder>();
    actor.hardCheckWithExplosion = c.hard;
    actor.InitExplosionsPoints();
    const auto& got = actor.GetPointsForExplosion();
    // Fatal on purpose: the loop below indexes both lists by the size of one.
    ASSERT_EQ(got.size(), c.points.size()) << c.name << (c.hard ? " hard" : "");
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.points[i].x, 1e-6f) << c.name << " point " << i;
      EXPECT_NEAR(got[i].y, c.points[i].y, 1e-6f) << c.name << " point " << i;
    }
  }
}

TEST_F(BaseActorTest, TheMainChildIsTheFirstChildWhoseNameOccursInTheActors) {
  struct Case {
    const char* actor;
    std::vector<const char*> children;
    const char* found;  // nullptr: none
  };
  // The test is whether the child's name is contained in the actor's, not the reverse:
  // "plankShadow" does not occur in "plank" and is passed over. The first match wins even over a
  // longer one, so "plank (2)" takes "pla" although "plank" follows.
  const Case cases[] = {
      {"plank", {"plankShadow", "plank"}, "plank"},
      {"plank (2)", {"pla", "plank"}, "pla"},
      {"barrel (3)", {"smoke", "barrel"}, "barrel"},
      {"glass", {"frame", "shine"}, nullptr},
  };
  for (const Case& c : cases) {
    engine::SceneObject& o = Make(c.actor);
    // Children are attached in the order of the list, because that order decides which match is
    // found.
    for (const char* child : c.children)
      world().CreateObject(child).SetParent(&o, false);
    auto& actor = o.AddComponent<Recorder>();
    actor.InitMainChild();
    engine::Transform* main = actor.GetMainChild();
    if (!c.found) {
      EXPECT_EQ(main, nullptr) << c.actor;
      continue;
    }
    ASSERT_NE(main, nullptr) << c.actor;
    EXPECT_EQ(main->object().name(), c.found) << c.actor;
    EXPECT_EQ(actor.GetPointsForExplosion().size(), 1u) << "the points are built with the main child";
  }
}

TEST_F(BaseActorTest, TheStoredBodyTypeIsAppliedUnlessAJointBuilderChoseIt) {
  auto& o = Make("crate");
  auto& body = o.AddComponent<engine::Rigidbody2D>();
  auto& actor = o.AddComponent<Recorder>();
  actor.storedIsKinematicOption = true;
  actor.RestoreIsKinematicOption(&body);
  EXPECT_EQ(body.bodyType(), engine::RigidbodyType2D::Kinematic);
  actor.storedIsKinematicOption = false;
  actor.RestoreIsKinematicOption(&body);
  EXPECT_EQ(body.bodyType(), engine::RigidbodyType2D::Dynamic);
  // The stored option now asks for Kinematic while the body is Dynamic, so a body that stays
  // Dynamic proves that the call left it alone.
  actor.noNeedRestoreKinematicOption = true;
  actor.storedIsKinematicOption = true;
  actor.RestoreIsKinematicOption(&body);
  EXPECT_EQ(body.bodyType(), engine::RigidbodyType2D::Dynamic);
  actor.RestoreIsKinematicOption(nullptr);  // no body: nothing to do
}

TEST_F(BaseActorTest, DroppingJointsTakesOwnAndHoldingOnesAndSkipsThoseAlreadyGone) {
  auto& plank = Make("plank");
  plank.AddComponent<engine::Rigidbody2D>();
  // Not passed to AddJoint: the actor has to find the joints on its own object by itself.
  auto& own = plank.AddComponent<engine::HingeJoint2D>();
  auto& actor = plank.AddComponent<Recorder>();
  auto& post = Make("post");
  post.AddComponent<engine::Rigidbody2D>();
  auto& holding = post.AddComponent<engine::FixedJoint2D>();
  auto& rope = Make("rope");
  rope.AddComponent<engine::Rigidbody2D>();
  auto& gone = rope.AddComponent<engine::HingeJoint2D>();
  // Both joints sit on other objects, so the actor knows of them only through this list.
  actor.AddJoint(&holding);
  actor.AddJoint(&gone);
  // Handles rather than the plain references, which must not be used once the joints are
  // destroyed; a handle reads as null from then on.
  const engine::Ref<engine::Joint2D> ownRef(&own), holdingRef(&holding), goneRef(&gone);
  // One listed joint is destroyed ahead of the actor's own clean-up, which then meets a dead entry
  // in its list.
  harness_.engine().Destroy(&gone);
  harness_.Step();
  ASSERT_FALSE(goneRef.get());

  actor.DestroyJointsReferences();
  harness_.Step();
  EXPECT_FALSE(ownRef.get());
  EXPECT_FALSE(holdingRef.get());
  EXPECT_TRUE(post.alive()) << "only the joint goes, not its object";
  // The two are the holding joint and the one already gone; the actor's own joint was never
  // listed. Entries outlive their joints, so whoever reads the list must expect dead ones.
  EXPECT_EQ(actor.jointReferences().size(), 2u) << "the list is kept";
}

TEST_F(BaseActorTest, RemovalRunsTheKindsLastWordBeforeTheObjectGoes) {
  auto& o = Make("blood");
  world().CreateObject("blood").SetParent(&o, false);
  auto& actor = o.AddComponent<Recorder>();
  bool aliveAtLastWord = false;
  // Has to be set before the removal starts, as the value is written from inside
  // DestroyMovieClipActor.
  actor.objectAliveAtDestroy = &aliveAtLastWord;
  const engine::Ref<engine::SceneObject> ref(&o);
  // The results are checked before any Step: the last word is called within DestroyMovieClip
  // itself, while the object goes by the end of the next frame.
  actor.DestroyMovieClip();
  EXPECT_TRUE(aliveAtLastWord);
  EXPECT_EQ(actor.calls, (std::vector<std::string>{"destroying"}));
  harness_.Step();
  EXPECT_FALSE(ref.get());
}

}  // namespace
