// LevelController::CopyComponent over the component registry: the copy is of the given component's own kind, sits
// on the destination, carries every field a file may set (the kind's own and those of its bases) and wakes with
// them; a kind that no file can name copies nothing and says so.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "game/actors/motor_joint_controller.h"
#include "game/level/level_controller.h"
#include "tests/game/log_capture.h"
#include "tests/support/engine_harness.h"

namespace {

using game::LevelController;

class CopyComponentTest : public ::testing::Test {
 protected:
  CopyComponentTest() { destination_.transform().SetPosition({5, 0, 0}); }

  testing_support::EngineHarness harness_;
  engine::World& world_ = harness_.engine().world();
  engine::SceneObject& source_ = world_.CreateObject("source");
  engine::SceneObject& destination_ = world_.CreateObject("destination");
};

TEST_F(CopyComponentTest, AColliderSeenThroughItsBaseIsCopiedWhole) {
  auto& circle = source_.AddComponent<engine::CircleCollider2D>();
  circle.SetRadius(0.3f);
  circle.SetIsTrigger(true);
  circle.SetOffset({1, 0});
  circle.SetSharedMaterial(engine::PhysicsMaterial2D{0.2f, 0.7f});
  const engine::Collider& seen = circle;

  engine::Collider* copy = LevelController::CopyComponent(seen, destination_);
  auto* copied = dynamic_cast<engine::CircleCollider2D*>(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(&copied->object(), &destination_);
  EXPECT_FLOAT_EQ(copied->radius(), 0.3f);
  EXPECT_TRUE(copied->isTrigger());
  EXPECT_EQ(copied->offset(), (engine::Vec2{1, 0}));
  EXPECT_EQ(copied->sharedMaterial(), (engine::PhysicsMaterial2D{0.2f, 0.7f}));
  // It joined the world with the copied shape, not with the default one it had before its fields were set.
  const engine::PhysicsWorld& physics = *engine::PhysicsWorld::Find();
  EXPECT_EQ(physics.OverlapPointAll({6.25f, 0}), std::vector<engine::Collider*>{copy});
  EXPECT_TRUE(physics.OverlapPointAll({6.4f, 0}).empty());
  EXPECT_EQ(source_.GetComponents<engine::Collider>(), std::vector<engine::Collider*>{&circle})
      << "the original stays";
}

TEST_F(CopyComponentTest, AGameKindKeepsItsOwnFieldsAndThoseOfItsBases) {
  auto& wall = world_.CreateObject("wall").AddComponent<engine::BoxCollider2D>();
  auto& motor = source_.AddComponent<game::MotorJointController>();
  motor.power = 42;
  motor.cycled = false;
  motor.firstBody = &wall;
  motor.lives = 7;  // an actor's field
  motor.hardCheckWithExplosion = true;

  game::MotorJointController* copy = LevelController::CopyComponent(motor, destination_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(destination_.GetComponent<game::MotorJointController>(), copy);
  EXPECT_FLOAT_EQ(copy->power, 42);
  EXPECT_FALSE(copy->cycled);
  EXPECT_EQ(copy->firstBody.get(), &wall) << "a reference still names what the original's names";
  EXPECT_EQ(copy->lives, 7);
  EXPECT_TRUE(copy->hardCheckWithExplosion);
}

class Unlisted : public engine::Component {};

TEST_F(CopyComponentTest, AKindNoFileCanNameCopiesNothingAndSaysSo) {
  test::LogCapture log;
  auto& unlisted = source_.AddComponent<Unlisted>();
  EXPECT_EQ(LevelController::CopyComponent(unlisted, destination_), nullptr);
  EXPECT_TRUE(destination_.components().empty());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("\"source\""), std::string::npos) << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("\"destination\""), std::string::npos) << log.errors()[0];
}

}  // namespace
