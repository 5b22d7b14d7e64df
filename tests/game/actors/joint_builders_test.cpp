// The joint builders over real bodies: the hinge and weld builders join the two bodies they overlap (counting
// triggers or not), the joined actors keep their kinematic body and remember the joint, which goes when the actor
// dies; the merge builder makes several bodies one. Every builder removes itself.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/joint_2d.h"
#include "engine/physics/physics_world.h"
#include "game/actors/hinge_static_joint_hard.h"
#include "game/clips/static_movie_clip.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

class JointBuildersTest : public test::LevelActorsTest {
 protected:
  // A plank of the game's template with its body taken away, as level files place static planks.
  engine::SceneObject& BodilessPlank(Vec3 pos) {
    engine::SceneObject& p = Make("plank", pos);
    engine().Destroy(p.GetComponent<engine::Rigidbody2D>());
    return p;
  }
};

TEST_F(JointBuildersTest, HingeAndWeldJoinTwoBodilessPlanksAndTheJointGoesWithAnActor) {
  struct Case {
    const char* builder;
    bool hinge;
  };
  float x = 0;
  for (const Case c : {Case{"hingeJoint", true}, Case{"weldJoint", false}}) {
    SCOPED_TRACE(c.builder);
    engine::SceneObject& a = BodilessPlank({x - 0.9f, 0, 0});
    engine::SceneObject& b = BodilessPlank({x + 0.9f, 0, 0});
    Step();  // the bodies go at the end of the frame
    engine::Ref<engine::SceneObject> builder = &Make(c.builder, {x, 0, 0});
    x += 10;
    Step();
    EXPECT_FALSE(builder) << "the builder removed itself";
    engine::Joint2D* joint = a.GetComponent<engine::Joint2D>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(dynamic_cast<engine::HingeJoint2D*>(joint) != nullptr, c.hinge);
    EXPECT_TRUE(joint->active());
    EXPECT_EQ(joint->connectedBody(), b.GetComponent<engine::Rigidbody2D>());
    for (engine::SceneObject* o : {&a, &b}) {
      EXPECT_EQ(o->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Kinematic);
      EXPECT_TRUE(o->GetComponent<game::BaseActor>()->noNeedRestoreKinematicOption);
    }
    auto* actorB = b.GetComponent<game::BaseActor>();
    ASSERT_EQ(actorB->jointReferences().size(), 1u);
    EXPECT_EQ(actorB->jointReferences()[0].get(), joint);
  }
}

TEST_F(JointBuildersTest, AMonsterHingedToAPlankTakesTheHingeWithItWhenItDies) {
  engine::SceneObject& plank = BodilessPlank({0, 0, 0});
  Step();  // the plank's body goes
  // The monster overlaps the plank: the builder joins them before a step could push them apart.
  game::MonstrController& monster = Monster({0.9f, 0.3f, 0});
  Make("hingeJoint", {0.9f, 0.05f, 0});
  Step();
  ASSERT_NE(plank.GetComponent<engine::HingeJoint2D>(), nullptr);
  ASSERT_EQ(monster.jointReferences().size(), 1u);
  monster.Explode(nullptr);
  Step(Frames(0.3));
  EXPECT_EQ(deaths_.entries.size(), 1u);
  EXPECT_EQ(plank.GetComponent<engine::HingeJoint2D>(), nullptr) << "the hinge went with the monster";
}

TEST_F(JointBuildersTest, HingeBuildersMakeAChainThatHangsFromItsHook) {
  engine::SceneObject& hook = engine().world().CreateObject("hook");
  hook.transform().SetPosition({0, 3, 0});
  hook.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
  std::vector<engine::SceneObject*> links;
  for (int i = 0; i < 4; ++i)
    links.push_back(&Make("chainLink", {0.15f + 0.35f * static_cast<float>(i), 3, 0}));
  Make("hingeJoint", {0.0f, 3, 0});  // the hook and the first link
  for (int i = 0; i < 3; ++i)
    Make("hingeJoint", {0.325f + 0.35f * static_cast<float>(i), 3, 0});
  Step(Frames(3));
  for (engine::SceneObject* link : links) {
    EXPECT_TRUE(link->CompareTag("ChainLink"));
    EXPECT_EQ(link->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
  }
  EXPECT_EQ(hook.GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Kinematic);
  EXPECT_LT(links.back()->transform().position().y, 2.9f) << "the chain swung down";
  auto distance = [](const engine::SceneObject* p, const engine::SceneObject* q) {
    const Vec3 d = p->transform().position() - q->transform().position();
    return std::hypot(d.x, d.y);
  };
  // A loose link would fall away for good; a held one stays within the joints' give of its place in the chain.
  EXPECT_NEAR(distance(&hook, links[0]), 0.15f, 0.1f) << "held by its hook";
  for (size_t i = 1; i < links.size(); ++i)
    EXPECT_NEAR(distance(links[i - 1], links[i]), 0.35f, 0.1f) << i;
}

TEST_F(JointBuildersTest, HowLongTheFirstFrameTakesChangesNothingOfWhatStartsIn) {
  // Made in one frame: a chain on its hook, two dynamic planks overlapping at their hinge, and a plank whose
  // kinematic option holds it. A step before their Starts would let the chain fall away from its builders, push
  // the planks apart and give the held plank the speed of its fall.
  float x = -20;
  for (const double firstFrame : {1.0 / 60, 2.0 / 60, 0.25}) {
    SCOPED_TRACE(testing::Message() << "first frame " << firstFrame << " s");
    engine::SceneObject& hook = engine().world().CreateObject("hook");
    hook.transform().SetPosition({x, 3, 0});
    hook.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
    std::vector<engine::SceneObject*> chain{&hook};
    for (int i = 0; i < 4; ++i)
      chain.push_back(&Make("chainLink", {x + 0.15f + 0.35f * static_cast<float>(i), 3, 0}));
    Make("hingeJoint", {x, 3, 0});  // the hook and the first link
    for (int i = 0; i < 3; ++i)
      Make("hingeJoint", {x + 0.325f + 0.35f * static_cast<float>(i), 3, 0});
    engine::SceneObject& left = Make("plank", {x - 0.9f, 0, 0});
    engine::SceneObject& right = Make("plank", {x + 0.9f, 0, 0});
    Make("hingeJoint", {x, 0, 0});
    engine::SceneObject& held = Make("plank", {x, -3, 0});
    held.GetComponent<game::BaseActor>()->storedIsKinematicOption = true;

    engine().Step(firstFrame);
    Step(Frames(0.5));
    int chainJoints = 0;
    for (engine::SceneObject* o : chain)
      chainJoints += static_cast<int>(o->GetComponents<engine::HingeJoint2D>().size());
    EXPECT_EQ(chainJoints, 4);
    const engine::Joint2D* plankJoint = left.GetComponent<engine::Joint2D>();
    ASSERT_NE(plankJoint, nullptr);
    EXPECT_EQ(plankJoint->connectedBody(), right.GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(held.transform().position(), (Vec3{x, -3, 0}));
    x += 10;
  }
}

TEST_F(JointBuildersTest, ATriggerAtThePointIsIgnoredByTheHingeButSpoilsTheWeld) {
  float x = 0;
  for (const char* builder : {"hingeJoint", "weldJoint"}) {
    SCOPED_TRACE(builder);
    engine::SceneObject& a = BodilessPlank({x - 0.9f, 0, 0});
    BodilessPlank({x + 0.9f, 0, 0});
    engine::SceneObject& area = engine().world().CreateObject("area");
    area.transform().SetPosition({x, 0, 0});
    area.AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
    Step();
    Make(builder, {x, 0, 0});
    x += 10;
    Step();
    const bool hinge = std::string(builder) == "hingeJoint";
    EXPECT_EQ(a.GetComponent<engine::Joint2D>() != nullptr, hinge);
  }
}

TEST_F(JointBuildersTest, TheMergeBuilderMakesOneBodyOfTheShapes) {
  engine::SceneObject& main = engine().world().CreateObject("main");
  main.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
  engine::SceneObject& round = engine().world().CreateObject("round");
  round.transform().SetPosition({2, 0, 0});
  round.AddComponent<engine::Rigidbody2D>();
  round.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
  engine::SceneObject& builderObject = engine().world().CreateObject("merge");
  auto& merge = builderObject.AddComponent<game::HingeStaticJointHard>();
  merge.mainBody = &main;
  merge.secondBodies.emplace_back(&round);
  Step(2);
  EXPECT_EQ(round.parent(), &main);
  EXPECT_EQ(round.GetComponent<engine::Rigidbody2D>(), nullptr);
  EXPECT_EQ(round.GetComponent<engine::Collider>(), nullptr);
  auto circles = main.GetComponents<engine::CircleCollider2D>();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_FLOAT_EQ(circles[0]->radius(), 0.3f);
  EXPECT_NEAR(circles[0]->offset().x, 2, 1e-5);
  ASSERT_NE(main.GetComponent<engine::Rigidbody2D>(), nullptr);
  EXPECT_EQ(main.GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Kinematic);
  const auto atCircle = engine::PhysicsWorld::Find()->OverlapPointAll({2, 0});
  ASSERT_EQ(atCircle.size(), 1u);
  EXPECT_EQ(atCircle[0], circles[0]) << "the copied circle is in the world";
}

}  // namespace
