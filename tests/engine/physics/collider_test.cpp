// Colliders: collision and trigger reports (what they carry, whom they reach, in what order), handlers that
// tear bodies down mid-report, shapes that follow scale, and concave polygons.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using engine::Collider;
using engine::Rigidbody2D;
using engine::Vec2;
using physics_test::Names;
using physics_test::PhysicsScene;
using physics_test::Reports;
using physics_test::Y;

// Writes "receiver:what:other" into a log shared by several objects, to see the order of delivery.
struct Journal : engine::Component {
  std::vector<std::string>* log = nullptr;
  void Note(const std::string& what, const Collider& other) {
    log->push_back(object().name() + ":" + what + ":" + other.object().name());
  }
  void OnCollisionEnter(const engine::Collision& c) override { Note("enter", *c.collider.get()); }
  void OnTriggerEnter(Collider& other) override { Note("trigger", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

TEST(ColliderTest, ACollisionReportCarriesTheImpactSpeed) {
  const float g = 9.81f;
  for (float drop : {1.0f, 4.0f}) {
    PhysicsScene s;
    auto& floor = s.Wall("floor", {0, -0.5f}, {10, 1});
    auto& floorLog = floor.AddComponent<Reports>();
    auto& ball = s.Ball("ball", {0, drop + 0.25f}, 0.25f);
    auto& ballLog = ball.AddComponent<Reports>();
    for (int i = 0; i < 120 && ballLog.entries.empty(); ++i)
      s.Step();
    ASSERT_EQ(ballLog.entries.size(), 1u) << "drop " << drop;
    const float expected = std::sqrt(2 * g * drop);
    EXPECT_NEAR(ballLog.entries[0].speed, expected, expected * 0.04f) << "drop " << drop;
    EXPECT_EQ(ballLog.entries[0].other, "floor");
    EXPECT_GT(ballLog.entries[0].relative.y, 0) << "the floor comes up at the falling ball";
    ASSERT_EQ(floorLog.entries.size(), 1u);
    EXPECT_EQ(floorLog.entries[0].speed, ballLog.entries[0].speed);
    EXPECT_LT(floorLog.entries[0].relative.y, 0);
    s.Step(60);
    EXPECT_EQ(ballLog.entries.size(), 1u) << "resting is not a new impact";
  }
}

TEST(ColliderTest, ReportsReachTheColliderAndItsBodyInCreationOrder) {
  PhysicsScene s;
  s.physics().SetGravity({0, 0});
  std::vector<std::string> log;
  // A body with its collider on a child, moving right; a ball moving left.
  auto& cart = s.Object("cart", {-2, 0});
  auto& cartBody = cart.AddComponent<Rigidbody2D>();
  auto& bumper = s.Object("bumper", {-2, 0}, &cart);
  s.Circle(bumper, 0.5f);
  auto& ball = s.Ball("ball", {2, 0}, 0.5f);
  for (auto* o : {&bumper, &cart, &ball})
    o->AddComponent<Journal>().log = &log;
  EXPECT_EQ(bumper.GetComponent<Collider>()->attachedRigidbody(), &cartBody) << "the nearest body above";
  cartBody.SetVelocity({3, 0});
  ball.GetComponent<Rigidbody2D>()->SetVelocity({-2, 0});
  auto& ballLog = ball.AddComponent<Reports>();
  s.Step(60);
  EXPECT_EQ(log, (std::vector<std::string>{"bumper:enter:ball", "cart:enter:ball", "ball:enter:bumper"}));
  ASSERT_EQ(ballLog.entries.size(), 1u);
  EXPECT_NEAR(ballLog.entries[0].relative.x, 5.0f, 1e-3f) << "the other body's velocity minus this one's";
}

TEST(ColliderTest, TriggersReportEnterAndExitAndWakeWhatTheyArePlacedOn) {
  PhysicsScene s;
  auto& zone = s.Wall("zone", {0, 0}, {2, 2});
  zone.GetComponent<Collider>()->SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<Reports>();
  auto& ball = s.Ball("ball", {0, 2}, 0.2f);
  auto& ballLog = ball.AddComponent<Reports>();
  s.Step(60);
  EXPECT_LT(Y(ball), -1.5f) << "a trigger stops nothing";
  ASSERT_EQ(zoneLog.entries.size(), 2u);
  EXPECT_EQ(zoneLog.entries[0].what, "trigger");
  EXPECT_EQ(zoneLog.entries[1].what, "exit");
  EXPECT_EQ(ballLog.Count("trigger"), 1u);
  EXPECT_EQ(ballLog.Count("exit"), 1u);

  // A trigger placed under a body that has fallen asleep still sees it.
  s.Wall("floor", {5, -0.5f}, {4, 1});
  auto& sleeper = s.Ball("sleeper", {5, 0.2f}, 0.2f);
  auto& sleeperLog = sleeper.AddComponent<Reports>();
  s.Step(120);
  ASSERT_TRUE(sleeper.GetComponent<Rigidbody2D>()->IsSleeping());
  auto& fire = s.Wall("fire", {5, 0.2f}, {1, 1});
  fire.GetComponent<Collider>()->SetIsTrigger(true);
  s.Step();
  EXPECT_EQ(sleeperLog.Count("trigger"), 1u);

  // Disabling the trigger reports the exit after the next step; destroying it reports none.
  fire.GetComponent<Collider>()->SetEnabled(false);
  s.Step();
  EXPECT_EQ(sleeperLog.Count("exit"), 1u);
  fire.GetComponent<Collider>()->SetEnabled(true);
  s.Step();
  EXPECT_EQ(sleeperLog.Count("trigger"), 2u);
  s.engine().Destroy(&fire);
  s.Step(2);
  EXPECT_EQ(sleeperLog.Count("exit"), 1u);
}

TEST(ColliderTest, TurningATriggerOnAndOffStartsItsContactsAfresh) {
  PhysicsScene s;
  s.Wall("shelf", {0, 0}, {4, 0.2f});
  s.Wall("floor", {0, -3}, {4, 0.2f});
  auto& monster = s.Ball("monster", {0, 0.35f}, 0.25f);
  auto& log = monster.AddComponent<Reports>();
  s.Step(60);
  ASSERT_EQ(log.Count("enter"), 1u);
  ASSERT_NEAR(Y(monster), 0.35f, 0.01f);

  // Made a trigger while resting: it now overlaps the shelf as a trigger and falls through it.
  auto* collider = monster.GetComponent<Collider>();
  collider->SetIsTrigger(true);
  s.Step();
  EXPECT_EQ(log.Count("trigger"), 1u) << "the shelf it lay on is entered as a trigger";
  EXPECT_EQ(log.entries.back().other, "shelf");
  s.Step(30);
  EXPECT_LT(Y(monster), -0.2f) << "nothing holds a trigger up";
  EXPECT_EQ(log.Count("exit"), 1u);

  // Solid again in mid-air: it lands on the floor with a collision report of its own.
  collider->SetIsTrigger(false);
  s.Step(60);
  EXPECT_NEAR(Y(monster), -2.65f, 0.02f);
  EXPECT_EQ(log.Count("enter"), 2u);
  EXPECT_EQ(log.entries.back().other, "floor");
}

TEST(ColliderTest, AMaterialCanBeReadRemovedAndRestored) {
  PhysicsScene s;
  s.Wall("floor", {0, -0.5f}, {4, 1});
  auto& ball = s.Ball("ball", {0, 2.25f}, 0.25f);
  auto* collider = ball.GetComponent<Collider>();
  EXPECT_FALSE(collider->sharedMaterial());
  EXPECT_EQ(collider->friction(), engine::PhysicsMaterial2D{}.friction) << "without a material: the defaults";
  EXPECT_EQ(collider->bounciness(), 0.0f);

  const engine::PhysicsMaterial2D lively{0.1f, 1.0f};
  collider->SetSharedMaterial(lively);
  EXPECT_EQ(collider->friction(), 0.1f);
  EXPECT_EQ(collider->bounciness(), 1.0f);
  auto* body = ball.GetComponent<Rigidbody2D>();
  auto peakAfterBounce = [&] {
    float peak = -1;
    for (int i = 0; i < 120; ++i) {
      s.Step();
      if (body->velocity().y > 0) peak = std::max(peak, Y(ball));
    }
    return peak;
  };
  EXPECT_GT(peakAfterBounce(), 1.8f) << "bounciness 1 sends it back up to nearly where it fell from";

  // Removed (a trampoline's first second) and dropped again: the landing is dead.
  const auto kept = collider->sharedMaterial();
  collider->SetSharedMaterial(std::nullopt);
  body->SetVelocity({0, 0});
  ball.transform().SetPosition({0, 2.25f, 0});
  EXPECT_LT(peakAfterBounce(), 0.3f) << "without its material it does not bounce";

  collider->SetSharedMaterial(kept);
  ball.transform().SetPosition({0, 2.25f, 0});
  EXPECT_GT(peakAfterBounce(), 1.8f) << "restored, it bounces again";
}

// Breaks whatever it lands on; meanwhile changes itself in ways that touch the world.
struct Smasher : engine::Component {
  int smashed = 0;
  void OnCollisionEnter(const engine::Collision& c) override {
    if (c.collider->object().name() == "floor") return;
    engine::Engine::Current().Destroy(&c.collider->object());
    ++smashed;
    auto* body = object().GetComponent<Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetVelocity({0, -4});
  }
};

// Takes the body away from whatever enters, leaving its collider where it is, then switches itself off.
struct BodySnatcher : engine::Component {
  void OnTriggerEnter(Collider& other) override {
    if (auto* body = other.attachedRigidbody()) engine::Engine::Current().Destroy(body);
    object().SetActive(false);
  }
};

TEST(ColliderTest, HandlersMayDestroyBodiesAndCollidersDuringReports) {
  PhysicsScene s;
  s.Wall("floor", {0, -0.5f}, {10, 1});
  for (int i = 0; i < 3; ++i) {
    auto& crate = s.Object("crate" + std::to_string(i), {0, 0.5f + 1.02f * static_cast<float>(i)});
    crate.AddComponent<Rigidbody2D>();
    s.Box(crate, {1, 1});
    crate.AddComponent<Reports>();
  }
  auto& ball = s.Ball("ball", {0, 6}, 0.3f);
  ball.GetComponent<Rigidbody2D>()->SetVelocity({0, -8});
  auto& smasher = ball.AddComponent<Smasher>();

  auto& net = s.Wall("net", {4, 3}, {1, 1});
  net.GetComponent<Collider>()->SetIsTrigger(true);
  net.AddComponent<BodySnatcher>();
  auto& runner = s.Ball("runner", {4, 5}, 0.2f);

  // Frames of three steps each, so that later steps of a frame run before the frame's teardown.
  for (int i = 0; i < 40; ++i)
    s.engine().Step(3.0 / 60.0);
  EXPECT_EQ(smasher.smashed, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(s.world().Find("crate" + std::to_string(i)), nullptr);
  EXPECT_NEAR(Y(ball), 0.3f, 0.05f) << "the ball went through all three and rests on the floor";

  auto* runnerCollider = runner.GetComponent<Collider>();
  EXPECT_EQ(runner.GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(runnerCollider->attachedRigidbody(), nullptr) << "its collider stayed, static";
  const float heldAt = Y(runner);
  EXPECT_GT(heldAt, 3.0f);
  EXPECT_LT(heldAt, 4.0f);
  EXPECT_FALSE(net.activeSelf());
  s.Step(30);
  EXPECT_EQ(Y(runner), heldAt);
  EXPECT_EQ(Names(s.physics().OverlapPointAll({4, heldAt})), std::vector<std::string>{"runner"});
}

TEST(ColliderTest, ShapesFollowScaleAndChildPosesWithoutNewReports) {
  PhysicsScene s;
  auto& wall = s.Wall("wall", {0, 0}, {1, 1});
  EXPECT_TRUE(s.physics().OverlapPointAll({0.8f, 0}).empty());
  wall.transform().SetLocalScale({2, 1, 1});
  s.Step();
  EXPECT_EQ(Names(s.physics().OverlapPointAll({0.8f, 0})), std::vector<std::string>{"wall"});
  const auto bounds = wall.GetComponent<Collider>()->bounds();
  EXPECT_NEAR(bounds.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(bounds.extents.y, 0.5f, 1e-5f);

  // Something resting on a platform that grows, and inside a trigger that grows, sees no new enter.
  auto& platform = s.Wall("platform", {10, 0}, {1, 0.2f});
  auto& aura = s.Wall("aura", {10, 0.5f}, {0.5f, 0.5f});
  aura.GetComponent<Collider>()->SetIsTrigger(true);
  auto& ball = s.Ball("ball", {10, 0.4f}, 0.2f);
  auto& log = ball.AddComponent<Reports>();
  s.Step(60);
  ASSERT_EQ(log.Count("enter"), 1u);
  ASSERT_EQ(log.Count("trigger"), 1u);
  for (int i = 1; i <= 60; ++i) {
    const float k = 1.0f + 0.05f * static_cast<float>(i);
    platform.transform().SetLocalScale({k, 1, 1});
    aura.transform().SetLocalScale({k, k, 1});
    s.Step();
  }
  EXPECT_EQ(log.Count("enter"), 1u);
  EXPECT_EQ(log.Count("trigger"), 1u);
  EXPECT_EQ(log.Count("exit"), 0u);
  EXPECT_EQ(Names(s.physics().OverlapPointAll({11.9f, 0})), std::vector<std::string>{"platform"});

  // A collider on a child of a body is placed by the child's local pose, and moves when that changes.
  s.physics().SetGravity({0, 0});
  auto& cart = s.Object("cart", {-10, 0});
  cart.AddComponent<Rigidbody2D>();
  auto& arm = s.Object("arm", {-9, 0}, &cart);
  s.Box(arm, {0.5f, 0.5f});
  EXPECT_EQ(Names(s.physics().OverlapPointAll({-9, 0})), std::vector<std::string>{"arm"});
  arm.transform().SetLocalPosition({3, 0, 0});
  s.Step();
  EXPECT_TRUE(s.physics().OverlapPointAll({-9, 0}).empty());
  EXPECT_EQ(Names(s.physics().OverlapPointAll({-7, 0})), std::vector<std::string>{"arm"});
}

TEST(ColliderTest, AConcavePolygonIsOneColliderOfConvexPieces) {
  PhysicsScene s;
  // A cup: a U of width 3 with walls 0.5 thick and a floor 0.5 thick.
  auto& cup = s.Object("cup", {0, 0});
  auto& shape = cup.AddComponent<engine::PolygonCollider2D>();
  shape.SetPoints({{-1.5f, 0}, {1.5f, 0}, {1.5f, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-1.5f, 2}});
  EXPECT_GE(shape.pieceCount(), 2u);
  auto& cupLog = cup.AddComponent<Reports>();
  auto& ball = s.Ball("ball", {0, 3}, 0.3f);
  s.Step(120);
  EXPECT_NEAR(Y(ball), 0.8f, 0.03f) << "the ball lies in the cup, not on an imaginary lid";
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 0.05f);
  EXPECT_EQ(cupLog.Count("enter"), 1u) << "one collider, one report, however many pieces";
  EXPECT_EQ(Names(s.physics().OverlapPointAll({0, 1})), std::vector<std::string>{"ball"});
  EXPECT_EQ(Names(s.physics().OverlapPointAll({1.25f, 1.5f})), std::vector<std::string>{"cup"});
}

}  // namespace
