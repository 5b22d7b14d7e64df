// The world as a whole: a stack that settles, sleeps and repeats bit for bit; queries and their order; layers
// and the collision matrix; a scene load that rebuilds the world.
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/project.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using engine::Vec2;
using physics_test::Names;
using physics_test::PhysicsScene;

// What one run of the stack leaves behind, so two runs can be compared: bits for exact equality,
// restingAt for checks with a tolerance. A value of -1 in asleepAtFrame means there was no frame
// in which every body slept.
struct StackRun {
  std::vector<uint32_t> bits;  // x, y, rotation of every crate, as stored
  int asleepAtFrame = -1;
  std::vector<Vec2> restingAt;  // the crates bottom to top, then the ball
};

// Each call builds its own engine, so nothing carries over from one run to the next. The bodies
// are recorded in the order FindObjectsOfType returns them, and the test relies on that order
// being the crates from the bottom up, then the ball.
StackRun RunStack() {
  PhysicsScene s;
  EXPECT_TRUE(s.LoadScene("stack"));
  std::vector<engine::Rigidbody2D*> bodies = s.world().FindObjectsOfType<engine::Rigidbody2D>();
  EXPECT_EQ(bodies.size(), 5u);
  StackRun run;
  // The loop ends right after the first frame in which all bodies sleep, or after 900 frames.
  // Positions are read at that moment, so two runs can match only if they also stop at the same
  // frame.
  for (int frame = 1; frame <= 900 && run.asleepAtFrame < 0; ++frame) {
    s.Step();
    // With no bodies this would stay true and report sleep at frame 1; the count check above is
    // what exposes an empty scene.
    bool allAsleep = true;
    for (auto* b : bodies)
      allAsleep = allAsleep && b->IsSleeping();
    if (allAsleep) run.asleepAtFrame = frame;
  }
  for (auto* b : bodies) {
    const auto& t = b->transform();
    // Bit patterns are stricter than float comparison: 0 and -0 are equal as floats but differ
    // here, and a NaN, which never equals itself, would still match its own bits.
    for (float v : {t.position().x, t.position().y, t.rotation()})
      run.bits.push_back(std::bit_cast<uint32_t>(v));
    run.restingAt.push_back(t.position().xy());
  }
  return run;
}

TEST(PhysicsWorldTest, StackSettlesFallsAsleepAndRepeatsBitForBit) {
  const StackRun first = RunStack();
  ASSERT_GT(first.asleepAtFrame, 0) << "the stack never fell asleep";
  // Four unit crates drawn resting on the ground and on each other, the ball on top. Each rests where it is
  // drawn: never higher (a collider larger than its outline would hold it up), and no lower than Box2D's
  // allowed overlap (0.005) at each contact beneath it, with a little give for the weight above.
  ASSERT_EQ(first.restingAt.size(), 5u);
  for (size_t i = 0; i < first.restingAt.size(); ++i) {
    // Crate i has its centre at 0.5 + i, so the centres run from 0.5 to 3.5 and the top crate ends
    // at 4. The ball's centre at 4.4 is 0.4 above that.
    const float drawn = i < 4 ? 0.5f + static_cast<float>(i) : 4.4f;
    const float contactsBelow = static_cast<float>(i + 1);
    EXPECT_LE(first.restingAt[i].y, drawn + 1e-3f) << "body " << i << " stands above its drawing";
    // The allowance grows with height: crate 0 may sink 0.01, while the ball, with five contacts
    // beneath it, may sink 0.05, to 4.35.
    EXPECT_GE(first.restingAt[i].y, drawn - 0.01f * contactsBelow) << "body " << i << " sank";
    EXPECT_NEAR(first.restingAt[i].x, 0.0f, 0.02f) << "body " << i << " slid or toppled";
  }

  const StackRun second = RunStack();
  EXPECT_EQ(second.asleepAtFrame, first.asleepAtFrame);
  EXPECT_EQ(second.bits, first.bits) << "the same scene must give the same positions, bit for bit";
}

// Colliders are made in an order that is not their order along the ray, so creation order and distance order
// give different answers.
class QueryScene : public ::testing::Test {
 protected:
  // Creation order is far, near, zone, start, floor. Along a ray from the origin to the right the
  // order is start (around the origin), near (x from 1.5 to 2.5), zone (3.5 to 4.5), far (5.5 to
  // 6.5). The floor's top lies at y = -2.5, below that ray. The expected lists and distances in
  // the tests depend on these numbers.
  void SetUp() override {
    const auto& project = s.engine().project();
    far = &s.Wall("far", {6, 0}, {1, 1});
    auto& nearObject = s.Object("near", {2, 0});
    s.Circle(nearObject, 0.5f);
    nearObject.SetLayer(project.LayerIndex("Monster"));
    auto& zone = s.Wall("zone", {4, 0}, {1, 1});
    zone.GetComponent<engine::Collider>()->SetIsTrigger(true);
    zone.SetLayer(project.LayerIndex("Fire"));
    s.Wall("start", {0, 0}, {1, 1});
    auto& floor = s.Wall("floor", {0, -3}, {30, 1});
    floor.SetLayer(project.LayerIndex("Static"));
    s.Step();
  }
  // Goes through the project's layer names, so the tests hold whatever bit each layer has.
  uint32_t Mask(std::initializer_list<std::string_view> layers) { return s.engine().project().LayerMask(layers); }

  PhysicsScene s;
  engine::SceneObject* far = nullptr;
};

// Keeps the order of the hits, so comparing the result with a list checks the order as well as the
// members.
std::vector<std::string> HitNames(const std::vector<engine::RaycastHit2D>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits)
    out.push_back(h.collider->object().name());
  return out;
}

// Turns a miss into an empty list and a hit into a list of one, so single-hit queries fit the same
// table as the others.
std::vector<std::string> HitName(const std::optional<engine::RaycastHit2D>& hit) {
  if (!hit) return {};
  return {hit->collider->object().name()};
}

TEST_F(QueryScene, ResultsFollowCreationOrderMasksTriggersAndTheStartingCollider) {
  const Vec2 right{1, 0};
  const uint32_t all = engine::kAllLayers;
  // The complement leaves every layer's bit set except Monster's, so only near drops out of the
  // queries that use it.
  const uint32_t noMonster = ~Mask({"Monster"});
  // The queries are stored as closures and run in the loop at the end. They capture by reference,
  // so the world and the masks must outlive the table, as they do here.
  struct Case {
    const char* name;
    std::function<std::vector<std::string>()> query;
    std::vector<std::string> expected;
  };
  auto& w = s.physics();
  const std::vector<Case> cases = {
      {"overlap circle: every collider touched, in creation order",
       [&] {
         // The circle spans x from 1.8 to 6.2, which touches near (ends at 2.5) and far (begins at
         // 5.5). It misses start, which ends at 0.5, and the floor, because it reaches down only
         // to y = -2.2.
         return Names(w.OverlapCircleAll({4, 0}, 2.2f));
       },
       {"far", "near", "zone"}},
      {"overlap circle with a mask",
       [&] {
         return Names(w.OverlapCircleAll({4, 0}, 2.2f, Mask({"Monster"})));
       },
       {"near"}},
      {"overlap point finds a trigger",
       [&] {
         return Names(w.OverlapPointAll({4.2f, 0.3f}));
       },
       {"zone"}},
      {"overlap point outside everything",
       [&] {
         // The zone's top is at y = 0.5, so this point is half a unit above it.
         return Names(w.OverlapPointAll({4.0f, 1.0f}));
       },
       {}},
      {"overlap point just inside a box's edge",
       [&] {
         // The zone's right edge is at x = 4.5. This point is 0.005 inside and the next case's is
         // 0.005 outside, so a collider even 0.01 larger than its drawing would fail the pair.
         return Names(w.OverlapPointAll({4.495f, 0.3f}));
       },
       {"zone"}},
      {"overlap point just outside it",
       [&] {
         return Names(w.OverlapPointAll({4.505f, 0.3f}));
       },
       {}},
      {"ray: nearest first hit, never the collider it starts in",
       [&] {
         // The ray begins at the centre of start, which is skipped; the next edge is near's, at x
         // = 1.5.
         return HitName(w.Raycast({0, 0}, right));
       },
       {"near"}},
      {"ray: a trigger on a masked-in layer is hit",
       [&] {
         return HitName(w.Raycast({0, 0}, right, 100, noMonster));
       },
       {"zone"}},
      {"ray: masked-out layers are passed through",
       [&] {
         // With near and zone both masked out, the first edge left is far's, at x = 5.5.
         return HitName(w.Raycast({0, 0}, right, 100, ~Mask({"Monster", "Fire"})));
       },
       {"far"}},
      {"ray: too short",
       [&] {
         // The ray ends at x = 1, short of near's edge at 1.5.
         return HitName(w.Raycast({0, 0}, right, 1.0f));
       },
       {}},
      {"ray: all hits in creation order",
       [&] {
         // By distance this would be near, zone, far; the expected list is the order in which they
         // were made.
         return HitNames(w.RaycastAll({0, 0}, right));
       },
       {"far", "near", "zone"}},
      {"ray: no direction",
       [&] {
         // A zero vector has no direction to normalise, so the query must come back empty rather
         // than with NaN distances.
         return HitNames(w.RaycastAll({0, 0}, {0, 0}, 10, all));
       },
       {}},
      {"circle cast down onto the floor",
       [&] {
         // x = 8 is clear of far, which ends at 6.5, but still above the floor, which spans -15 to
         // 15.
         return HitName(w.CircleCast({8, 0}, 0.11f, {0, -1}, 100, Mask({"Static"})));
       },
       {"floor"}},
      {"circle cast: what it starts in is not reported",
       [&] {
         // The circle starts inside far and moves left. The mask leaves out near and zone, which
         // are on other layers, so the next collider it can meet is start.
         return HitName(w.CircleCast({5.7f, 0}, 0.11f, {-1, 0}, 10, Mask({"Default"})));
       },
       {"start"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.query(), c.expected) << c.name;
}

TEST_F(QueryScene, HitsCarryPointNormalDistanceAndFraction) {
  // near is a circle of radius 0.5 around x = 2, so the ray meets it at x = 1.5 with the normal
  // facing back. The fraction is distance over ray length: 1.5 / 10 = 0.15.
  auto hit = s.physics().Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->fraction, 0.15f, 1e-4f);

  auto down = s.physics().CircleCast({8, 0}, 0.11f, {0, -1}, engine::PhysicsWorld::kUnlimited,
                                     s.engine().project().LayerMask({"Static"}));
  ASSERT_TRUE(down);
  // The floor's top is at y = -2.5; the circle stops when its edge reaches it (Box2D keeps a 0.01 skin).
  EXPECT_NEAR(down->point.y, -2.5f, 0.02f);
  EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f);
  // The distance is how far the circle's centre travels, 2.5 less the radius, or 2.39, while the
  // point lies on the floor's surface.
  EXPECT_NEAR(down->distance, 2.5f - 0.11f, 0.02f);

  // A collider destroyed a moment ago is no longer found, before its end-of-frame teardown.
  s.engine().Destroy(far);
  EXPECT_EQ(Names(s.physics().OverlapPointAll({6, 0})), std::vector<std::string>{});
  EXPECT_EQ(HitNames(s.physics().RaycastAll({0, 0}, {1, 0})), (std::vector<std::string>{"near", "zone"}));
}

TEST(PhysicsWorldTest, StepsFollowTheTimeScaleAndStopAtZero) {
  PhysicsScene s;
  auto& ball = s.Ball("ball", {0, 10}, 0.5f);
  auto* body = ball.GetComponent<engine::Rigidbody2D>();
  auto& time = s.engine().time();
  // The scale is zero before the first frame, so the ball has never moved and the checks can ask
  // for exact equality.
  time.timeScale = 0;
  s.Step(30);
  EXPECT_EQ(ball.transform().position().xy(), (Vec2{0, 10})) << "paused: no step at all";
  EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
  time.timeScale = 0.5f;
  s.Step(60);  // half a second of game time: 30 steps of 1/60
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 1e-3f);
  time.timeScale = 1;
  s.Step(60);
  // Half a second at scale 0.5 and one second at scale 1 make 1.5 seconds of free fall, so about
  // -14.7. The scene has no floor, because a landing would spoil the sum.
  EXPECT_NEAR(body->velocity().y, -9.81f * 1.5f, 1e-3f);
}

TEST(PhysicsWorldTest, TheCollisionMatrixKeepsListedLayersApart) {
  PhysicsScene s;
  const auto& project = s.engine().project();
  // The shelf covers x from -2 to 2 with its top at y = 0.1, so both balls start above it and only
  // their layers tell them apart.
  s.Wall("monsterShelf", {0, 0}, {4, 0.2f}).SetLayer(project.LayerIndex("Monster"));
  s.Wall("floor", {0, -3}, {4, 0.2f});
  auto& piece = s.Ball("piece", {0, 1}, 0.2f);
  piece.SetLayer(project.LayerIndex("PieceLayer"));
  auto& monster = s.Ball("monster", {1, 1}, 0.2f);
  monster.SetLayer(project.LayerIndex("Monster"));
  s.Step(120);
  // The floor's top is at -2.9, so a ball of radius 0.2 rests at -2.7. On the shelf the same ball
  // rests at 0.1 + 0.2 = 0.3.
  EXPECT_NEAR(piece.transform().position().y, -2.7f, 0.05f) << "a piece falls through a monster-layer shelf";
  EXPECT_NEAR(monster.transform().position().y, 0.3f, 0.05f) << "a monster lands on it";

  // Layer 0 still meets Monster, so the matrix parts only the pairs it lists and does not isolate
  // the whole layer.
  EXPECT_TRUE(s.physics().collisionMatrix().Collide(0, project.LayerIndex("Monster")));
  EXPECT_FALSE(
      s.physics().collisionMatrix().Collide(project.LayerIndex("PieceLayer"), project.LayerIndex("Monster")));
}

TEST(PhysicsWorldTest, AMalformedCollisionMatrixIsRefusedWithItsFault) {
  // Layers are numbered in the order given, Default 0 and Monster 1; the checks at the end use
  // those bare numbers.
  const engine::Project project({"Untagged"}, {"Default", "Monster"}, {});
  struct Case {
    const char* json;
    const char* fault;
  };
  const Case cases[] = {
      {R"({"collisionMatrix": ["Monster"]})", "expected an object"},
      {R"({"collisionMatrix": {"Ghost": ["Monster"]}})", "unknown layer \"Ghost\""},
      {R"({"collisionMatrix": {"Monster": "Default"}})", "expected a list of layer names"},
      {R"({"collisionMatrix": {"Monster": [3]}})", "expected a list of layer names"},
      {R"({"collisionMatrix": {"Monster": ["Nobody"]}})", "unknown layer \"Nobody\""},
  };
  for (const Case& c : cases) {
    try {
      // Parse has to throw here, or the next line records a failure. Only ContentError is caught,
      // so an exception of an unrelated type fails the test instead of passing for a refusal.
      engine::CollisionMatrix::Parse(nlohmann::json::parse(c.json), project);
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      // The message must name the file as well as the fault; either one alone is not enough.
      EXPECT_NE(what.find("project.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
  }
  const auto ok = engine::CollisionMatrix::Parse(
      nlohmann::json::parse(R"({"collisionMatrix": {"Monster": ["Monster"]}})"), project);
  // A layer may list itself: monsters pass through each other but still meet Default.
  EXPECT_FALSE(ok.Collide(1, 1));
  EXPECT_TRUE(ok.Collide(0, 1));
}

TEST(PhysicsWorldTest, ASceneLoadRebuildsTheWorldAndKeepsPersistentBodiesMoving) {
  PhysicsScene s;
  auto& keeper = s.Ball("keeper", {0, 10}, 0.5f);
  // The object is marked before the load because keeper and body are used again after both loads.
  s.world().DontDestroyOnLoad(keeper);
  auto* body = keeper.GetComponent<engine::Rigidbody2D>();
  body->SetVelocity({2, 0});
  // Without gravity the ball only drifts sideways, 0.2 units in 6 frames. It also gives the world
  // a gravity that the scene load must replace.
  s.physics().SetGravity({0, 0});
  s.Step(6);
  const Vec2 before = keeper.transform().position().xy();

  ASSERT_TRUE(s.LoadScene("moon"));
  EXPECT_EQ(s.physics().gravity(), (Vec2{0, -1.62f})) << "the scene's own gravity";
  EXPECT_NEAR(body->velocity().x, 2.0f, 1e-5f) << "a persistent body keeps its velocity in the new world";
  // Exact equality: the load itself must neither step nor nudge a persistent body.
  EXPECT_EQ(keeper.transform().position().xy(), before);
  s.Step(30);
  // 30 frames are half a second, so 2 units a second carry it 1 unit, and a gravity of 1.62 brings
  // its fall to about 0.81 units a second.
  EXPECT_NEAR(keeper.transform().position().x, before.x + 1.0f, 0.01f);
  EXPECT_LT(body->velocity().y, -0.5f) << "and falls under the new gravity";
  // Rock is made by the loaded scene, so finding it shows that the new scene's colliders answer
  // queries alongside the body that was kept.
  EXPECT_EQ(Names(s.physics().OverlapPointAll({0, 0})), std::vector<std::string>{"Rock"});

  ASSERT_TRUE(s.LoadScene("stack"));
  // The moon's -1.62 was in force just before, so this shows that one scene's gravity does not
  // leak into the next.
  EXPECT_EQ(s.physics().gravity(), engine::PhysicsWorld::kDefaultGravity)
      << "a scene without gravity has the default";
}

}  // namespace
