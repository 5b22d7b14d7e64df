// The grinding mechanism of the game's template in a headless level: monsters entering its mouth are removed at
// once and counted dead, each with its own chew and burst of gore; outside a level it swallows nothing.
#include "game/actors/mechanism_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/actors/mechanism_bulk_controller.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

size_t GoreCount(engine::World& world) {
  return world.FindObjectsOfType<game::MechanismBulkController>().size();
}

class MechanismInALevel : public test::LevelActorsTest {
 protected:
  MechanismInALevel() : LevelActorsTest(true) {}
};

TEST_F(MechanismInALevel, SwallowsEachMonsterAtOnceWithItsOwnGore) {
  auto& mechanism = *Make("mechanism", {0, 0, 0}).GetComponent<game::MechanismController>();
  Step();
  // The first falls in from above; the funnel's walls lead it to the mouth.
  engine::SceneObject* firstObject = &Make("monster1", {0.3f, 1.6f, 0});
  for (int i = 0; i < 90 && deaths_.entries.empty(); ++i)
    Step();
  ASSERT_EQ(deaths_.entries.size(), 1u);
  EXPECT_EQ(deaths_.entries[0].monster, firstObject);
  EXPECT_EQ(engine().world().FindObjectsOfType<game::MonstrController>().size(), 0u) << "gone at once";
  EXPECT_TRUE(mechanism.GetAnimationOfMovieClip()->isPlaying) << "it chews";

  Monster({0.1f, 0.05f, 0}, "monster2");
  Step(Frames(0.1));
  EXPECT_EQ(deaths_.entries.size(), 2u);
  EXPECT_EQ(GoreCount(engine().world()), 2u) << "one burst per monster";
  EXPECT_GT(mechanism.sawAS->playSerial(), 0u);
  EXPECT_GT(mechanism.exitBonesAS->playSerial(), 0u);
  ASSERT_NE(mechanism.bulkAS->clip(), nullptr) << "a gore sound was put on its source";
  EXPECT_GT(mechanism.bulkAS->playSerial(), 0u);

  Step(Frames(2));
  EXPECT_EQ(GoreCount(engine().world()), 0u) << "the gore removes itself after its clip";
}

TEST(MechanismOutsideALevel, SwallowsNothing) {
  testing_support::EngineHarness harness;
  ASSERT_NE(harness.engine().Instantiate(engine::TemplateRef{"mechanism"}, Vec3{0, 0, 0}), nullptr);
  engine::SceneObject* monster = harness.engine().Instantiate(engine::TemplateRef{"monster1"}, Vec3{0, 0.05f, 0});
  ASSERT_NE(monster, nullptr);
  monster->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  harness.Step(10);
  EXPECT_FALSE(monster->GetComponent<game::MonstrController>()->IsDying());
}

}  // namespace
