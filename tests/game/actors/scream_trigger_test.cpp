// Scream triggers of the game's templates with real monsters and physics: the plain one scares each monster that
// enters it, the waiting one scares its list when its one awaited body enters, and both hide their marker.
#include "game/actors/scream_trigger.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

class ScreamTriggerTest : public test::LevelActorsTest {
 protected:
  static bool MarkerShown(engine::SceneObject& trigger) {
    return trigger.GetComponent<engine::SpriteRenderer>()->enabled();
  }
};

TEST_F(ScreamTriggerTest, AMonsterEnteringIsScaredAndOtherBodiesAreNot) {
  engine::SceneObject& trigger = Make("screamTrigger", {0, 0, 0});
  game::MonstrController& monster = Monster({6, 0, 0});
  engine::SceneObject& crate = Make("crate", {0, 3, 0});  // falls through the area
  Step(Frames(1));
  EXPECT_FALSE(MarkerShown(trigger));
  EXPECT_LT(crate.transform().position().y, -1) << "the crate went through";
  EXPECT_FALSE(monster._isScare);

  monster.transform().SetPosition({0, 0.2f, 0});
  Step(2);
  EXPECT_TRUE(monster._isScare);
}

TEST_F(ScreamTriggerTest, TheWaitingOneScaresItsListWhenItsBodyEnters) {
  engine::SceneObject& trigger = Make("screamTrigger2", {0, 0, 0});
  auto& scream = *trigger.GetComponent<game::ScreamTrigger2Controller>();
  // Far from the falling crate, which would scare them by itself when it passed close.
  game::MonstrController& left = Monster({-6, 0, 0});
  game::MonstrController& right = Monster({6, 0, 0});
  game::MonstrController& unlisted = Monster({6, 3, 0});
  scream.monsters = {&left, &right};
  engine::SceneObject& crate = Make("crate", {0, 3, 0});
  scream.whoToWait = crate.GetComponent<engine::Collider>();
  Step(2);
  EXPECT_FALSE(MarkerShown(trigger));

  // A listed monster walking in is not the awaited body.
  left.transform().SetPosition({0, -0.2f, 0});
  Step(2);
  EXPECT_FALSE(left._isScare);
  left.transform().SetPosition({-6, 0, 0});

  Step(Frames(0.8));
  EXPECT_LT(crate.transform().position().y, 0.5f) << "the crate has reached the area";
  EXPECT_TRUE(left._isScare);
  EXPECT_TRUE(right._isScare);
  EXPECT_FALSE(unlisted._isScare);
}

}  // namespace
