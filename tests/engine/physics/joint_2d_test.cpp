// Joints: a hinge motor turning its wheel (from a scene file), a fixed joint holding, and joints whose bodies
// go.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using engine::HingeJoint2D;
using engine::Rigidbody2D;
using engine::Vec2;
using physics_test::PhysicsScene;

TEST(Joint2DTest, AHingeMotorTurnsItsWheelAndFollowsItsSpeedEachFrame) {
  PhysicsScene s;
  ASSERT_TRUE(s.LoadScene("hinge"));
  auto* wheel = s.world().Find("Wheel");
  ASSERT_NE(wheel, nullptr);
  auto* hinge = wheel->GetComponent<HingeJoint2D>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(hinge->maxMotorTorque(), 10000.0f);
  s.Step(60);
  ASSERT_TRUE(hinge->active());
  EXPECT_NEAR(hinge->jointAngle(), 90.0f, 3.0f) << "90 degrees per second for a second, counter-clockwise";
  EXPECT_NEAR(wheel->transform().rotation(), 90.0f, 3.0f);
  EXPECT_NEAR(wheel->transform().position().x, 0.0f, 1e-3f) << "held on its pin against gravity";
  EXPECT_NEAR(wheel->transform().position().y, 2.0f, 1e-2f);

  for (int i = 0; i < 30; ++i) {
    hinge->SetMotorSpeed(-180.0f * static_cast<float>(i + 1) / 30.0f);  // eased, as a mechanism would
    s.Step();
  }
  EXPECT_NEAR(hinge->jointSpeed(), -180.0f, 1.0f);
  EXPECT_LT(hinge->jointAngle(), 90.0f);
}

// Game code finds anchors with InverseTransformPoint, in the local space of a scaled transform.
TEST(Joint2DTest, AnchorsAreInTheTransformsLocalSpaceScaleIncluded) {
  PhysicsScene s;
  auto& plank = s.Object("plank", {0, 5});
  plank.transform().SetLocalScale({2, 1, 1});
  plank.AddComponent<Rigidbody2D>();
  s.Box(plank, {1, 0.2f});  // 2 wide in the world
  auto& post = s.Object("post", {4, 5});
  auto& postBody = post.AddComponent<Rigidbody2D>();
  postBody.SetBodyType(engine::RigidbodyType2D::Static);
  post.transform().SetLocalScale({0.5f, 0.5f, 1});

  // The plank's right end pinned to the post at the world point (1, 5): (0.5, 0) for the plank's transform,
  // (-6, 0) for the post's.
  auto& pin = plank.AddComponent<HingeJoint2D>();
  const Vec2 world{1, 5};
  pin.SetAnchor(plank.transform().InverseTransformPoint(world));
  pin.SetConnectedBody(&postBody);
  pin.SetConnectedAnchor(post.transform().InverseTransformPoint(world));
  EXPECT_NEAR(pin.anchor().x, 0.5f, 1e-6f);
  EXPECT_NEAR(pin.connectedAnchor().x, -6.0f, 1e-5f);
  s.Step(60);
  ASSERT_TRUE(pin.active());
  const Vec2 held = plank.transform().TransformPoint(pin.anchor());
  EXPECT_NEAR(held.x, world.x, 0.01f) << "the plank's end stays on the pin";
  EXPECT_NEAR(held.y, world.y, 0.01f);
  EXPECT_LT(plank.transform().position().y, 4.5f) << "while the rest of it swings down";
}

TEST(Joint2DTest, AJointWhoseBodyGoesAwayBreaksQuietly) {
  PhysicsScene s;
  // A lamp hung by a hinge from a beam that is itself welded to the world.
  auto& beam = s.Object("beam", {0, 5});
  beam.AddComponent<Rigidbody2D>();
  s.Box(beam, {2, 0.2f});
  auto& weld = beam.AddComponent<engine::FixedJoint2D>();
  weld.SetConnectedAnchor({0, 5});
  auto& lamp = s.Ball("lamp", {0, 4}, 0.2f);
  auto& hook = lamp.AddComponent<HingeJoint2D>();
  hook.SetAnchor({0, 1});
  hook.SetConnectedBody(beam.GetComponent<Rigidbody2D>());
  s.Step(60);
  EXPECT_NEAR(beam.transform().position().y, 5.0f, 0.01f) << "the weld holds the beam up";
  EXPECT_NEAR(lamp.transform().position().y, 4.0f, 0.02f) << "the hinge holds the lamp";
  EXPECT_TRUE(hook.active());

  s.engine().Destroy(&beam);
  s.Step();
  EXPECT_TRUE(hook.broken());
  EXPECT_FALSE(hook.active());
  EXPECT_EQ(hook.connectedBody(), nullptr);
  s.Step(30);
  EXPECT_LT(lamp.transform().position().y, 3.0f) << "with its beam gone the lamp falls";

  // Connected to a body that is already gone: broken from the start.
  auto& ghost = s.Ball("ghost", {5, 5}, 0.2f);
  auto* ghostBody = ghost.GetComponent<Rigidbody2D>();
  auto& late = s.Ball("late", {6, 5}, 0.2f);
  s.engine().Destroy(&ghost);
  auto& tether = late.AddComponent<HingeJoint2D>();
  tether.SetConnectedBody(ghostBody);
  s.Step();
  EXPECT_TRUE(tether.broken());

  // Disabling a joint lets go; enabling it holds again.
  auto& crate = s.Object("crate", {-5, 5});
  crate.AddComponent<Rigidbody2D>();
  s.Box(crate, {1, 1});
  auto& nail = crate.AddComponent<engine::FixedJoint2D>();
  nail.SetConnectedAnchor({-5, 5});
  s.Step(30);
  EXPECT_NEAR(crate.transform().position().y, 5.0f, 0.01f);
  nail.SetEnabled(false);
  s.Step(30);
  EXPECT_LT(crate.transform().position().y, 4.0f);
}

}  // namespace
