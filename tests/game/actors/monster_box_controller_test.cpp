// The game's monster box in a headless level: what it hides, how it opens (once, only in a level), how it throws
// out its monsters and pieces, and when it goes.
#include "game/actors/monster_box_controller.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/actors/drop_sound_controller.h"
#include "tests/game/actors/level_actors_fixture.h"
#include "tests/game/log_capture.h"

namespace {

using game::MonsterBoxController;
using game::MonstrController;
using ::testing::HasSubstr;

class MonsterBoxControllerTest : public test::LevelActorsTest {
 protected:
  MonsterBoxControllerTest() : LevelActorsTest(true) {}
  // The box standing on the ground, its contents prepared (one piece a frame).
  MonsterBoxController& Box(float x = 0) {
    auto& box = *Make("monsterBox", {x, 1.3f, 0}).GetComponent<MonsterBoxController>();
    Step(8);
    return box;
  }
  static std::vector<std::string> MonsterNames(const MonsterBoxController& box) {
    std::vector<std::string> names;
    for (const auto& m : box._monstersControllers)
      names.push_back(m ? m->object().name() : "-");
    return names;
  }
};

TEST_F(MonsterBoxControllerTest, AClosedBoxHidesAMonsterOnEachSeatAndItsPiecesReady) {
  Ground(0);
  MonsterBoxController& box = Box();
  EXPECT_EQ(MonsterNames(box), (std::vector<std::string>{"monster1", "monster2", "monster3", "monster1"}));
  engine::SceneObject& seats = *box.object().FindChild(MonsterBoxController::kMonstersChild);
  for (size_t i = 0; i < 4; ++i) {
    const MonstrController& m = *box._monstersControllers[i].get();
    EXPECT_TRUE(m.inited);
    EXPECT_FALSE(m.object().activeSelf());
    EXPECT_EQ(m.object().parent(), &box.object());
    EXPECT_EQ(m.transform().position().xy(), seats.child(i)->transform().position().xy());
    EXPECT_FALSE(m.IsCallPending("_CheckBomb")) << "not live before the box opens";
  }
  ASSERT_EQ(box._pieceControllers.size(), 5u);
  for (const auto& p : box._pieceControllers) {
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->_isInited);
    EXPECT_FALSE(p->object().activeSelf());
  }
}

TEST_F(MonsterBoxControllerTest, OpeningOnceReleasesFourLiveMonstersOneAFrameAndTheEmptyBoxGoesAfterTwoSeconds) {
  Ground(0);
  engine::SceneObject& room = engine().world().CreateObject("room");
  MonsterBoxController& box = Box();
  box.object().SetParent(&room);
  box.delayBeforeSharpKill = 0;
  const engine::Ref<engine::SceneObject> boxObject(&box.object());
  const uint64_t cracks = box.crackSound->playSerial();

  box.Explode(nullptr);
  box.Explode(nullptr);  // a second blast in the same frame
  box.KillWithSharp();
  EXPECT_EQ(box.crackSound->playSerial(), cracks + 1) << "it breaks once";
  EXPECT_FALSE(box._collider->enabled());
  EXPECT_FALSE(box.monsterBoxImage->enabled());

  // All four are out and alive at once; the first is thrown now, the next in each frame after.
  std::vector<engine::Ref<engine::SceneObject>> monsters, pieces;
  for (const auto& ref : box._monstersControllers) {
    MonstrController& m = *ref.get();
    monsters.emplace_back(&m.object());
    EXPECT_TRUE(m.object().activeSelf());
    EXPECT_EQ(m.object().parent(), &room);
    EXPECT_EQ(m.lives, 35);
    EXPECT_EQ(m.delayBeforeSharpKill, 0);
    EXPECT_TRUE(m.IsCallPending("_CheckBomb"));
  }
  for (const auto& ref : box._pieceControllers) {
    pieces.emplace_back(&ref->object());
    EXPECT_TRUE(ref->object().activeSelf());
    EXPECT_EQ(ref->object().parent(), &room);
  }
  auto thrown = [&box] {
    int n = 0;
    for (const auto& m : box._monstersControllers)
      n += m->_rigidBody->velocity().y > 0.5f;
    return n;
  };
  for (int frame = 1; frame <= 4; ++frame) {
    EXPECT_EQ(thrown(), frame);
    Step();
  }
  EXPECT_EQ(box._monstersControllers[3]->object().GetComponent<game::DropSoundController>()->preventArrangeSound,
            false);

  // The emptied box goes 2 s after opening; its monsters stay, its pieces until they fade 3 to 6 s after it.
  Step(MonsterBoxControllerTest::Frames(2) - 6);
  EXPECT_TRUE(boxObject);
  Step(3);
  EXPECT_FALSE(boxObject);
  for (const auto& m : monsters)
    EXPECT_TRUE(m);
  for (const auto& p : pieces)
    EXPECT_TRUE(p);
  Step(Frames(4.2));
  for (const auto& m : monsters)
    EXPECT_TRUE(m);
  for (const auto& p : pieces)
    EXPECT_FALSE(p) << "faded out by 6 s plus their fade";
  EXPECT_TRUE(deaths_.entries.empty()) << "the box never reports a death";

  // With 35 lives, fire of power 10 kills a released monster on its fourth tick.
  MonstrController& burning = *monsters[0]->GetComponent<MonstrController>();
  for (int tick = 1; tick <= 3; ++tick)
    burning.DecreaseLive(10);
  EXPECT_FALSE(burning.IsDying());
  burning.DecreaseLive(10);
  EXPECT_TRUE(burning.IsDying());
}

TEST_F(MonsterBoxControllerTest, OutsideALevelABoxNeverOpensAndFallingTooLowOpensIt) {
  MonsterBoxController& box = Box();
  engine().Destroy(&game::LevelController::levelController->object());
  Step();
  box.Explode(nullptr);
  EXPECT_FALSE(box._isDead);

  engine().world().CreateObject("level").AddComponent<testing_support::QuietLevel>();
  MonsterBoxController& lost = Box(10);
  lost._rigidBody->SetGravityScale(0);
  lost.transform().SetPosition({10, -25, 0});
  Step();
  EXPECT_TRUE(lost._isDead) << "below yForDie: in that frame";

  // Below -10 it opens at its periodic check, the first of which comes 2 s after it was made.
  auto& low = *Make("monsterBox", {20, -15, 0}).GetComponent<MonsterBoxController>();
  low.object().GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  Step(Frames(2) - 1);
  EXPECT_FALSE(low._isDead);
  Step(2);
  EXPECT_TRUE(low._isDead);
}

TEST_F(MonsterBoxControllerTest, AMarkerNamingNoTemplateIsReportedAndLeavesItsSeatEmpty) {
  test::LogCapture log;
  auto& box = *Make("monsterBox", {0, 5, 0}).GetComponent<MonsterBoxController>();
  box.object().FindChild(MonsterBoxController::kMonstersChild)->child(2)->SetName("monster9");
  Step(8);
  EXPECT_EQ(MonsterNames(box), (std::vector<std::string>{"monster1", "monster2", "-", "monster1"}));
  EXPECT_THAT(log.errors(), testing::Contains(HasSubstr("\"monster9\"")));
  box.Explode(nullptr);
  Step(5);
  EXPECT_TRUE(box._isDead);
}

}  // namespace
