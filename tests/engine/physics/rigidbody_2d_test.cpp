// Bodies: added and removed at run time, out of the simulation while inactive, the run-time controls, and
// setters fed NaN, infinities and absurd values.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using physics_test::Names;
using physics_test::PhysicsScene;
using physics_test::Y;

// One plank goes through static, kinematic, static again and dynamic. Its collider stays the same
// object throughout, and the ball on top shows whether the simulation follows each change.
TEST(Rigidbody2DTest, ABodyAddedAndRemovedAtRunTimeTakesAndGivesBackItsColliders) {
  PhysicsScene s;
  auto& plank = s.Wall("plank", {0, 0}, {4, 0.2f});
  auto& ball = s.Ball("ball", {0, 1}, 0.25f);
  s.Step(90);
  // The plank's top is at 0.1 and the ball's radius is 0.25, so it rests at 0.35. The same sum
  // gives 1.35 once the plank has risen by 1.
  EXPECT_NEAR(Y(ball), 0.35f, 0.03f) << "the ball rests on the static plank";
  auto* collider = plank.GetComponent<engine::Collider>();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);

  auto& lift = plank.AddComponent<Rigidbody2D>();
  // A new body is dynamic, so the type has to change before the next step or the plank would start
  // to fall.
  lift.SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_EQ(collider->attachedRigidbody(), &lift) << "a body added at run time takes the collider on its object";
  lift.SetVelocity({0, 1});
  s.Step(60);
  EXPECT_NEAR(Y(plank), 1.0f, 0.02f);
  EXPECT_NEAR(Y(ball), 1.35f, 0.05f) << "and carries what rests on it";

  // This destroys the component and not its object. The teardown comes at the end of a frame, so a
  // step is needed before the collider reads as unattached, and lift must not be used after it.
  s.engine().Destroy(&lift);
  s.Step();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr) << "without its body the collider is static again";
  // Read after the frame that removed the body. From here the plank is static, so the later check
  // can ask for the very same value.
  const float stoppedAt = Y(plank);
  s.Step(60);
  EXPECT_EQ(Y(plank), stoppedAt) << "where the body left it";
  EXPECT_NEAR(Y(ball), stoppedAt + 0.35f, 0.03f);
  // x = 1.5 is on the plank but clear of the ball, which sits around x = 0.
  EXPECT_EQ(Names(s.physics().OverlapPointAll({1.5f, stoppedAt})), std::vector<std::string>{"plank"});

  plank.AddComponent<Rigidbody2D>();
  s.Step(30);
  // Half a second of free fall is about 1.2 units, well past the 0.5 asked for.
  EXPECT_LT(Y(plank), stoppedAt - 0.5f) << "a dynamic body added later makes it fall";
}

TEST(Rigidbody2DTest, InactiveObjectsAreOutOfTheSimulationAndComeBackAsWritten) {
  PhysicsScene s;
  auto& shelf = s.Wall("shelf", {0, 0}, {4, 0.2f});
  shelf.SetActive(false);
  auto& ball = s.Ball("ball", {0, 1}, 0.25f);
  auto& crate = s.Object("crate", {5, 5});
  auto& body = crate.AddComponent<Rigidbody2D>();
  s.Box(crate, {2, 1});  // mass 2
  crate.SetActive(false);
  s.Step(60);
  // With nothing to stop it the ball falls almost 5 units in a second; a working shelf would hold
  // it at 0.35.
  EXPECT_LT(Y(ball), -1.0f) << "an inactive shelf holds nothing up";
  EXPECT_EQ(crate.transform().position().xy(), (Vec2{5, 5})) << "an inactive body does not fall";
  // The crate has not moved from this point, so an empty answer means its collider has left the
  // world, not that it is somewhere else.
  EXPECT_TRUE(s.physics().OverlapPointAll({5, 5}).empty());
  EXPECT_TRUE(s.physics().OverlapCircleAll({0, 0}, 0.5f).empty());

  // Written while inactive: a new parent, a pose, a field.
  auto& holder = s.Object("holder", {10, 0});
  crate.SetParent(&holder);
  // The position is in world space and is written after the new parent is set, so the crate ends
  // at x = 12, not 10 + 12.
  crate.transform().SetPosition({12, 3, 0});
  crate.transform().SetRotation(30);
  body.SetGravityScale(0);
  crate.SetActive(true);
  body.AddImpulse({0, 10});
  // There is no step between activation and impulse, so the body must already have its mass: 10 /
  // 2 = 5. With a mass not yet worked out the speed would come out different.
  EXPECT_NEAR(body.velocity().y, 5.0f, 1e-4f) << "an impulse right after activation acts in full, with the mass";
  EXPECT_EQ(body.position(), (Vec2{12, 3}));
  EXPECT_NEAR(body.rotation(), 30.0f, 1e-4f);
  s.Step(30);
  EXPECT_NEAR(crate.transform().position().x, 12.0f, 1e-4f);
  // Half a second at 5 units a second is 2.5 units. Gravity would have taken more than a unit off
  // that.
  EXPECT_NEAR(Y(crate), 3.0f + 2.5f, 0.01f) << "no gravity, as set while inactive";
  EXPECT_EQ(Names(s.physics().OverlapPointAll(crate.transform().position().xy())), std::vector<std::string>{"crate"});
}

TEST(Rigidbody2DTest, RunTimeControlsActOnTheBody) {
  PhysicsScene s;
  // Without gravity, each change of motion below comes from the call being tested.
  s.physics().SetGravity({0, 0});
  auto& o = s.Object("crate", {0, 0});
  auto& body = o.AddComponent<Rigidbody2D>();
  s.Box(o, {2, 2});
  // Drag would slow the spin, and the 60 frames below would then fall short of 90 degrees.
  body.SetAngularDrag(0);
  EXPECT_NEAR(body.mass(), 4.0f, 1e-4f) << "automatic mass: area times density 1";
  body.SetMass(3);
  EXPECT_NEAR(body.mass(), 4.0f, 1e-4f) << "a set mass waits for automatic mass to be off";
  body.SetUseAutoMass(false);
  EXPECT_NEAR(body.mass(), 3.0f, 1e-4f);

  body.SetAngularVelocity(90);
  s.Step(60);
  EXPECT_NEAR(o.transform().rotation(), 90.0f, 0.5f) << "angular velocity is in degrees per second";
  EXPECT_NEAR(body.angularVelocity(), 90.0f, 1e-3f);

  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  s.Step(10);
  EXPECT_NEAR(o.transform().rotation(), 90.0f, 0.5f) << "asleep, it does not turn";
  body.AddImpulse({3, 0});
  EXPECT_TRUE(body.IsAwake());
  // An impulse of 3 on the mass of 3 set above gives 1 unit a second, and the call also wakes the
  // body.
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);

  body.SetBodyType(RigidbodyType2D::Static);
  const Vec2 at = o.transform().position().xy();
  s.Step(10);
  EXPECT_EQ(o.transform().position().xy(), at) << "a static body does not move";

  // Going static has already dropped the speed left by the impulse, so the zero velocity expected
  // after the move shows that the move added none of its own.
  body.SetBodyType(RigidbodyType2D::Kinematic);
  body.MovePosition({at.x + 2, at.y});
  body.MoveRotation(45);
  s.Step();
  EXPECT_NEAR(o.transform().position().x, at.x + 2, 1e-4f) << "a kinematic move arrives in one step";
  EXPECT_NEAR(o.transform().rotation(), 45.0f, 1e-3f);
  EXPECT_EQ(body.velocity(), (Vec2{0, 0})) << "and leaves the body's own velocity as it was";
  // Ten more frames show that a move is used up by one step: the body neither drifts on nor
  // springs back.
  s.Step(10);
  EXPECT_NEAR(o.transform().position().x, at.x + 2, 1e-4f);

  // The write is picked up at the next step, which is why the body's position is read only after
  // one.
  o.transform().SetPosition({-7, 1, 0});
  s.Step();
  EXPECT_EQ(body.position(), (Vec2{-7, 1})) << "writing the transform teleports the body";
}

// Mass and inertia come from the shapes as drawn, wherever they sit on the body: an angular impulse I turns a
// body of inertia I at one radian per second.
TEST(Rigidbody2DTest, MassAndInertiaComeFromTheShapesAsDrawnWhereverTheySit) {
  // Each case builds its shapes on a body at (3, 4). The inertia is about the centre of mass, so
  // an offset must not change it.
  struct Case {
    const char* name;
    std::function<void(PhysicsScene&, engine::SceneObject&)> build;
    float mass, inertia;  // about the centre of mass
  };
  const float pi = 3.14159265f;
  const std::vector<Case> cases = {
      {"a 2 x 1 box",
       [](PhysicsScene& s, engine::SceneObject& o) {
         // A box has inertia m(w² + h²) / 12, here 2 * (4 + 1) / 12, about 0.83.
         s.Box(o, {2, 1});
       },
       2, 2 * 5 / 12.0f},
      {"the same box 20 units off its body's origin",
       [](PhysicsScene& s, engine::SceneObject& o) {
         // About the body's origin this box would have a further 2 * 20², or 800. An inertia taken
         // about the wrong point would leave the body almost still under the impulse.
         s.Box(o, {2, 1}).SetOffset({20, 0});
       },
       2, 2 * 5 / 12.0f},
      {"a small ball on a child 10 units away",
       [](PhysicsScene& s, engine::SceneObject& o) {
         // The child is placed in world space, 10 above the body at (3, 4). A disc has mass πr²
         // and inertia half of m times r².
         s.Circle(s.Object("far", {3, 14}, &o), 0.1f);
       },
       pi * 0.01f, 0.5f * pi * 0.01f * 0.01f},
      {"a box scaled by its object",
       [](PhysicsScene& s, engine::SceneObject& o) {
         o.transform().SetLocalScale({2, 3, 1});
         s.Box(o, {1, 1});
       },
       6, 6 * (4 + 9) / 12.0f},
      {"two unit boxes side by side",
       [](PhysicsScene& s, engine::SceneObject& o) {
         // Each unit box has 1/6 about its own centre and, being half a unit from the shared one,
         // gains 1/4. Twice 5/12 is 10/12, the same as the single 2 x 1 box.
         s.Box(o, {1, 1}).SetOffset({-0.5f, 0});
         s.Box(o, {1, 1}).SetOffset({0.5f, 0});
       },
       2, 2 * 5 / 12.0f},
  };
  const float oneRadian = 180.0f / pi;  // degrees per second
  for (const Case& c : cases) {
    PhysicsScene s;
    s.physics().SetGravity({0, 0});
    auto& o = s.Object("body", {3, 4});
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetAngularDrag(0);
    c.build(s, o);
    EXPECT_NEAR(body.mass(), c.mass, c.mass * 1e-4f) << c.name;
    // An impulse equal to the inertia gives one radian a second, about 57.3 degrees. No step is
    // taken, so the mass and inertia must be current as soon as the shapes are added.
    body.AddAngularImpulse(c.inertia);
    EXPECT_NEAR(body.angularVelocity(), oneRadian, oneRadian * 5e-3f) << c.name;
  }

  // Box2D keeps the inertia about the body's origin in a float, so a small shape absurdly far away keeps only
  // a rounding's worth of it: the body must still turn, never abort or stop the world.
  PhysicsScene s;
  auto& o = s.Object("body", {0, 0});
  auto& body = o.AddComponent<Rigidbody2D>();
  // Mass times distance squared is about 3e8, where neighbouring floats are 32 apart. The disc's
  // own inertia, about 1.6e-4, is lost in that rounding, so the check asks only for a finite turn
  // in the right direction.
  s.Circle(o, 0.1f).SetOffset({1e5f, 0});
  body.AddAngularImpulse(1e-3f);
  s.Step(5);
  EXPECT_GT(body.angularVelocity(), 0.0f);
  EXPECT_TRUE(std::isfinite(body.angularVelocity()));
  EXPECT_TRUE(std::isfinite(body.position().y));
}

// A small, fast piece against a thin moving plank: Box2D sweeps dynamic bodies against each other only for
// bodies marked continuous, so a discrete one steps clean over the plank.
TEST(Rigidbody2DTest, ContinuousDetectionStopsAFastPieceTunnellingThroughAMovingOne) {
  struct Case {
    engine::CollisionDetectionMode2D mode;
    bool stopped;
  };
  for (const Case& c : {Case{engine::CollisionDetectionMode2D::Discrete, false},
                        Case{engine::CollisionDetectionMode2D::Continuous, true}}) {
    PhysicsScene s;
    s.physics().SetGravity({0, 0});
    auto& plank = s.Object("plank", {5, 0});
    plank.AddComponent<Rigidbody2D>();
    // At two units a step the piece stands at x = 2, 4, 6, while the plank covers only 4.975 to
    // 5.025. The discrete piece therefore never overlaps it at the end of a step.
    s.Box(plank, {0.05f, 4});
    auto& piece = s.Ball("piece", {0, 0}, 0.05f);
    auto& body = *piece.GetComponent<Rigidbody2D>();
    body.SetCollisionDetection(c.mode);
    body.SetVelocity({120, 0});  // two units a step, Box2D's most
    s.Step(6);
    const float pieceX = piece.transform().position().x, plankX = plank.transform().position().x;
    // The plank is dynamic and is pushed along when hit, so the piece is compared with where the
    // plank is now, not with x = 5.
    EXPECT_EQ(pieceX < plankX, c.stopped)
        << (c.stopped ? "continuous" : "discrete") << ": the piece is at " << pieceX << ", the plank at " << plankX;
  }
}

TEST(Rigidbody2DTest, SettersRefuseNonFiniteValuesAndClampHugeOnes) {
  PhysicsScene s;
  s.Wall("floor", {0, -1}, {40, 1});
  auto& ballObject = s.Ball("ball", {0, 1}, 0.5f);
  auto& ball = *ballObject.GetComponent<Rigidbody2D>();
  auto& circle = *ballObject.GetComponent<engine::CircleCollider2D>();
  auto& wheelObject = s.Ball("wheel", {3, 1}, 0.5f);
  auto& hinge = wheelObject.AddComponent<engine::HingeJoint2D>();
  hinge.SetConnectedAnchor({3, 1});  // pinned where it stands
  // With the motor on, the speeds and torques fed in below reach the joint solver instead of only
  // being stored.
  hinge.SetUseMotor(true);
  auto& box = s.Box(s.Object("box", {-3, 1}), {1, 1});
  auto& poly = s.Object("poly", {-6, 1}).AddComponent<engine::PolygonCollider2D>();
  s.Step(30);

  // Each row pairs a setter with a reading of the value it acts on. All rows share one scene, so
  // later rows run on whatever the earlier ones left behind.
  struct Row {
    const char* name;
    std::function<void(float)> set;
    std::function<float()> read;
  };
  const std::vector<Row> rows = {
      {"SetVelocity",
       [&](float v) {
         ball.SetVelocity({v, 1});
       },
       [&] { return ball.velocity().x; }},
      {"SetAngularVelocity", [&](float v) { ball.SetAngularVelocity(v); }, [&] { return ball.angularVelocity(); }},
      {"AddForce",
       [&](float v) {
         ball.AddForce({0, v});
       },
       [&] { return ball.velocity().y; }},
      {"AddImpulse",
       [&](float v) {
         ball.AddImpulse({v, 0});
       },
       [&] { return ball.velocity().x; }},
      {"AddTorque", [&](float v) { ball.AddTorque(v); }, [&] { return ball.angularVelocity(); }},
      {"AddAngularImpulse", [&](float v) { ball.AddAngularImpulse(v); }, [&] { return ball.angularVelocity(); }},
      {"SetMass", [&](float v) { ball.SetMass(v); }, [&] { return ball.mass(); }},
      {"SetGravityScale", [&](float v) { ball.SetGravityScale(v); }, [&] { return ball.gravityScale(); }},
      {"SetLinearDrag", [&](float v) { ball.SetLinearDrag(v); }, [&] { return ball.linearDrag(); }},
      {"SetAngularDrag", [&](float v) { ball.SetAngularDrag(v); }, [&] { return ball.angularDrag(); }},
      {"MovePosition",
       [&](float v) {
         ball.MovePosition({v, 0});
       },
       [&] { return ball.position().x; }},
      {"MoveRotation", [&](float v) { ball.MoveRotation(v); }, [&] { return ball.rotation(); }},
      {"SetRadius", [&](float v) { circle.SetRadius(v); }, [&] { return circle.radius(); }},
      {"SetOffset",
       [&](float v) {
         circle.SetOffset({v, 0});
       },
       [&] { return circle.offset().x; }},
      {"SetSize",
       [&](float v) {
         box.SetSize({v, 1});
       },
       [&] { return box.size().x; }},
      {"SetPoints",
       [&](float v) {
         poly.SetPoints({{0, 0}, {v, 0}, {0, 1}});
       },
       [&] { return poly.points()[1].x; }},
      {"SetSharedMaterial",
       [&](float v) {
         box.SetSharedMaterial(engine::PhysicsMaterial2D{v, v});
       },
       [&] { return box.friction(); }},
      {"SetMotorSpeed", [&](float v) { hinge.SetMotorSpeed(v); }, [&] { return hinge.motorSpeed(); }},
      {"SetMaxMotorTorque", [&](float v) { hinge.SetMaxMotorTorque(v); }, [&] { return hinge.maxMotorTorque(); }},
      {"SetAnchor",
       [&](float v) {
         hinge.SetAnchor({v, 0});
       },
       [&] { return hinge.anchor().x; }},
      {"SetGravity",
       [&](float v) {
         s.physics().SetGravity({0, v});
       },
       [&] { return s.physics().gravity().y; }},
  };
  // Checks every body and not just the one written to, because contacts and joints can carry a NaN
  // from one body to another.
  auto allFinite = [&] {
    for (auto* b : s.world().FindObjectsOfType<Rigidbody2D>()) {
      if (!std::isfinite(b->position().x) || !std::isfinite(b->position().y) || !std::isfinite(b->rotation()) ||
          !std::isfinite(b->velocity().x) || !std::isfinite(b->velocity().y) ||
          !std::isfinite(b->angularVelocity())) {
        return false;
      }
    }
    return true;
  };

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Row& row : rows) {
    for (float bad : {nan, inf, -inf}) {
      const float before = row.read();
      row.set(bad);
      // This also catches a NaN that was stored, since NaN is not equal to anything, itself
      // included.
      EXPECT_EQ(row.read(), before) << row.name << "(" << bad << ") must be refused";
    }
  }
  // Forces and moves take effect during a step, so a bad value that slipped past a setter would
  // show only after stepping.
  s.Step(5);
  EXPECT_TRUE(allFinite());

  for (const Row& row : rows) {
    // These are finite in themselves, but squaring 1e30 already overflows a float. The harder
    // check is therefore the one after the steps below, where the values enter the arithmetic.
    for (float huge : {1e30f, -1e30f, std::numeric_limits<float>::max()}) {
      row.set(huge);
      EXPECT_TRUE(std::isfinite(row.read())) << row.name << "(" << huge << ")";
    }
    // Stepping after each row, and not once at the end, lets a failure name the setter that caused
    // it.
    s.Step(2);
    EXPECT_TRUE(allFinite()) << "after " << row.name;
  }
  // Back to a sane world for the rest: a small ball with its far offset gone (the inertia must survive the
  // offset coming and going), and no shapes a million units wide left in its way.
  s.physics().SetGravity(engine::PhysicsWorld::kDefaultGravity);
  circle.SetRadius(0.5f);
  circle.SetOffset({0, 0});
  box.SetSize({1, 1});
  poly.SetPoints({{0, 0}, {1, 0}, {0, 1}});
  // The loops left the gravity scale, drag and speed at extreme values; each has to be reset or
  // the ball would not behave normally in the checks that follow.
  ball.SetGravityScale(1);
  ball.SetLinearDrag(0);
  ball.SetVelocity({0, 0});
  const float massBefore = ball.mass();
  ball.SetMass(0);
  ball.SetMass(-3);
  EXPECT_EQ(ball.mass(), massBefore) << "a mass must be above 0";

  // A transform written with NaN leaves its body where it was; a good pose later moves it again.
  ballObject.transform().SetPosition({nan, 1, 0});
  s.Step(3);
  EXPECT_TRUE(allFinite());
  ballObject.transform().SetPosition({0, 2, 0});
  s.Step();
  EXPECT_NEAR(ball.position().x, 0.0f, 0.1f);
  // The ball was at rest a few steps earlier, so gravity moves it only about 0.01 in this step,
  // well within the tolerance.
  EXPECT_NEAR(ball.position().y, 2.0f, 0.1f);

  // Queries fed NaN find nothing and harm nothing.
  EXPECT_TRUE(s.physics().OverlapCircleAll({nan, 0}, 1).empty());
  EXPECT_TRUE(s.physics().OverlapCircleAll({0, 0}, nan).empty());
  EXPECT_TRUE(s.physics().OverlapPointAll({0, inf}).empty());
  // The single-hit queries return an optional, so a refused ray or cast reads as a plain miss.
  EXPECT_FALSE(s.physics().Raycast({0, 5}, {nan, -1}));
  EXPECT_FALSE(s.physics().Raycast({0, 5}, {0, -1}, nan));
  EXPECT_FALSE(s.physics().CircleCast({0, 5}, inf, {0, -1}));
  // Infinity is refused as a coordinate or a radius but accepted as a length, where it means no
  // limit. A blanket check for finite arguments would break this.
  EXPECT_TRUE(s.physics().Raycast({0, 5}, {0, -1}, inf)) << "an endless ray still reaches the floor";
}

}  // namespace
