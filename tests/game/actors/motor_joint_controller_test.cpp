// The motor of the game's template over real bodies: it hinges the two bodies under its hub, drives the free one,
// eases to its speed after each switch by a button message, and joins nothing without a pair.
#include "game/actors/motor_joint_controller.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

class MotorTest : public test::LevelActorsTest {
 protected:
  // A wheel (a dynamic body) in front of a wall (no body): the wall is the fixed side and the wheel turns. The motor
  // joins them before the first step, so the wall never pushes the wheel away.
  game::MotorJointController& MotorOverWheel(float power, bool cycled, engine::SceneObject*& wheel) {
    engine::SceneObject& wall = engine().world().CreateObject("wall");
    wall.AddComponent<engine::BoxCollider2D>().SetSize({2, 2});
    wheel = &engine().world().CreateObject("wheel");
    wheel->AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
    wheel->AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
    auto& motor = *Make("motor", {0, 0, 0}).GetComponent<game::MotorJointController>();
    motor.power = power;
    motor.cycled = cycled;
    return motor;
  }
};

TEST_F(MotorTest, JoinsTheFoundPairAndTurnsTheFreeBody) {
  engine::SceneObject* wheel = nullptr;
  game::MotorJointController& motor = MotorOverWheel(90, true, wheel);
  Step();
  engine::HingeJoint2D* hinge = motor.jointScript.get();
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(hinge->object().name(), "wall") << "the body it had to add is the hinge's side";
  EXPECT_EQ(hinge->connectedBody(), wheel->GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(hinge->object().GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Kinematic);
  EXPECT_EQ(motor.object().parent(), wheel) << "the hub turns with the driven body";
  EXPECT_FLOAT_EQ(hinge->motorSpeed(), 90);
  EXPECT_TRUE(motor.loopControllerScript->audioSourceLoop->isPlaying());
  Step(60);
  EXPECT_NEAR(std::abs(wheel->transform().rotation()), 90, 5) << "a second at 90 degrees per second";
  EXPECT_TRUE(motor.GetAnimationOfMovieClip()->isPlaying);
}

TEST_F(MotorTest, AButtonMessageEasesItOnAndOffSnappingWithinAHundredth) {
  engine::SceneObject* wheel = nullptr;
  game::MotorJointController& motor = MotorOverWheel(100, false, wheel);
  Step();
  ASSERT_NE(motor.jointScript.get(), nullptr);
  EXPECT_TRUE(motor._isStopped);
  EXPECT_EQ(motor.jointScript->motorSpeed(), 0);

  struct Case {
    float target;
    bool stoppedAfter;
  };
  for (const Case c : {Case{100, false}, Case{0, true}}) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(engine::SendMessage(motor.object(), "ButtonPressedMessage"), 1);
    EXPECT_EQ(motor._isStopped, c.stoppedAfter);
    EXPECT_EQ(motor.loopControllerScript->audioSourceLoop->isPlaying(), !c.stoppedAfter);
    int frames = 0;
    while (motor._isChangingSpeed && frames < 200) {
      Step();
      ++frames;
    }
    // The gap shrinks by a sixth each frame at 60 frames per second: 100 * (5/6)^51 is the first below 0.01.
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(motor.jointScript->motorSpeed(), c.target);
  }
}

TEST_F(MotorTest, AtABladesHubItJoinsTheBladeToTheWallPastTheBladesKillArea) {
  engine::SceneObject& wall = engine().world().CreateObject("wall");
  wall.AddComponent<engine::BoxCollider2D>().SetSize({2, 2});
  engine::SceneObject& blade = Make("blade", {0, 0, 0});
  blade.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
  auto& motor = *Make("motor", {0, 0, 0}).GetComponent<game::MotorJointController>();
  Step();
  engine::HingeJoint2D* hinge = motor.jointScript.get();
  ASSERT_NE(hinge, nullptr);
  const std::set<engine::SceneObject*> joined{&hinge->object(), &hinge->connectedBody()->object()};
  EXPECT_EQ(joined, (std::set<engine::SceneObject*>{&wall, &blade}));
}

TEST_F(MotorTest, WithoutExactlyTwoBodiesItJoinsNothing) {
  engine::SceneObject& lonely = engine().world().CreateObject("lonely");
  lonely.AddComponent<engine::BoxCollider2D>();
  auto& motor = *Make("motor", {0, 0, 0}).GetComponent<game::MotorJointController>();
  Step();
  EXPECT_EQ(motor.jointScript.get(), nullptr);
  EXPECT_EQ(lonely.GetComponent<engine::HingeJoint2D>(), nullptr);
  EXPECT_EQ(lonely.GetComponent<engine::Rigidbody2D>(), nullptr);
  engine::SendMessage(motor.object(), "ButtonPressedMessage");
  Step();
  EXPECT_FALSE(motor._isChangingSpeed);
}

TEST_F(MotorTest, AGivenFirstBodyThatIsAlsoTheSecondFoundJoinsNothing) {
  engine::SceneObject* wheel = nullptr;
  game::MotorJointController& motor = MotorOverWheel(90, true, wheel);
  motor.firstBody = wheel->GetComponent<engine::Collider>();  // found: the wall, then the wheel
  Step();
  EXPECT_EQ(motor.jointScript.get(), nullptr);
  EXPECT_EQ(wheel->GetComponent<engine::HingeJoint2D>(), nullptr);
}

}  // namespace
