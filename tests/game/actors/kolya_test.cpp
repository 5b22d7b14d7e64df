// The rising stakes of the game's template in a headless level with real physics: a press raises them in three
// steps, they stay up, sink back at their pace, kill what their tips reach while raised (and nothing while sunk),
// and a second press never cancels the sink the first one scheduled.
#include "game/actors/kolya.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/actors/button_level_controller.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

class KolyaTest : public test::LevelActorsTest {
 protected:
  KolyaTest() : LevelActorsTest(true) {}
  game::KolyaController& Stakes(Vec3 at = {0, 0, 0}) {
    return *Make("kolya", at).GetComponent<game::KolyaController>();
  }
  static float Y(const game::KolyaController& k) { return k.kolya->transform().localPosition().y; }
};

TEST_F(KolyaTest, APressRaisesThemInThreeStepsThenTheySinkAfterThePause) {
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast sink" : "normal sink");
    game::KolyaController& stakes = Stakes({fast ? 4.0f : -4.0f, 0, 0});
    stakes.fastHidding = fast;
    Step();
    EXPECT_FLOAT_EQ(Y(stakes), stakes.minY);
    EXPECT_FALSE(stakes.srKolya->enabled()) << "no blood before a kill";

    stakes.ButtonPressedMessage();
    std::vector<float> rise = {Y(stakes)};
    for (int i = 0; i < 3; ++i) {
      Step();
      rise.push_back(Y(stakes));
    }
    ASSERT_EQ(rise.size(), 4u);
    EXPECT_NEAR(rise[0], -0.2f, 1e-5);
    EXPECT_NEAR(rise[1], 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(rise[2], stakes.maxY);
    EXPECT_FLOAT_EQ(rise[3], stakes.maxY);
    EXPECT_EQ(stakes.audioSourceKolyaUp->playSerial(), 1u);

    const double raisedAt = Now();
    while (Y(stakes) == stakes.maxY && Now() - raisedAt < 5)
      Step();
    EXPECT_NEAR(Now() - raisedAt, stakes.delayBeforeDown, 2.5 / 60) << "up for delayBeforeDown";
    EXPECT_EQ(stakes.audioSourceKolyaDown->playSerial(), 1u);

    // 0.85 down at 0.022 (or 0.1) a step, one step a frame.
    const int sinkFrames = fast ? 9 : 39;
    Step(sinkFrames - 2);
    EXPECT_GT(Y(stakes), stakes.minY);
    Step(3);
    EXPECT_FLOAT_EQ(Y(stakes), stakes.minY);
  }
}

TEST_F(KolyaTest, ASecondPressRaisesAgainButKeepsTheFirstSink) {
  game::KolyaController& stakes = Stakes();
  Step();
  stakes.ButtonPressedMessage();
  Step(Frames(1));
  stakes.ButtonPressedMessage();
  Step(Frames(2) - 3);
  EXPECT_FLOAT_EQ(Y(stakes), stakes.maxY);
  Step(6);
  EXPECT_LT(Y(stakes), stakes.maxY) << "sinking three seconds after the first press";
  EXPECT_EQ(stakes.audioSourceKolyaDown->playSerial(), 1u);
  Step(Frames(1));
  EXPECT_EQ(stakes.audioSourceKolyaDown->playSerial(), 2u) << "the second press's sink comes too";
  EXPECT_EQ(stakes.audioSourceKolyaUp->playSerial(), 2u);
}

TEST_F(KolyaTest, RaisedTipsKillWhatStandsOnTheTroughAndSunkOnesTouchNothing) {
  // Whether it was killed, exploded or broken; a bomb that went off is gone at the end of its frame.
  using Hit = bool (*)(engine::SceneObject&);
  struct Case {
    const char* what;
    float standY;  // where its centre rests on the trough's top (y 0)
    Hit hit;
  };
  const Case cases[] = {
      {"monster1", 0.45f, [](engine::SceneObject& o) { return o.GetComponent<game::MonstrController>()->IsDying(); }},
      {"cannonBall", 0.2f, [](engine::SceneObject& o) { return o.GetComponent<game::BaseActor>()->_isDying; }},
      {"crate", 0.4f,
       [](engine::SceneObject& o) { return o.GetComponent<game::DestroyingDynamicObjectController>()->_exploded; }},
  };
  float x = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::KolyaController& stakes = Stakes({x, 0, 0});
    engine::Ref<engine::SceneObject> thing(&Make(c.what, {x, c.standY, 0}));
    if (auto* body = thing->GetComponent<engine::Rigidbody2D>()) body->SetGravityScale(0);
    const auto hit = [&] { return !thing || c.hit(*thing.get()); };
    x += 4;
    Step(Frames(1));
    EXPECT_FALSE(hit()) << "the sunk tips reach nothing on the trough";

    stakes.ButtonPressedMessage();
    Step(3);
    EXPECT_TRUE(hit());
    EXPECT_EQ(stakes.srKolya->enabled(), std::string(c.what) == "monster1") << "blood only after a monster";
  }
}

TEST_F(KolyaTest, AMonsterDiesWithoutItsSharpKillDelayUnlessAsked) {
  for (const bool ignoreDelay : {true, false}) {
    SCOPED_TRACE(ignoreDelay ? "delay ignored" : "delay kept");
    const float x = ignoreDelay ? -3.0f : 3.0f;
    game::KolyaController& stakes = Stakes({x, 0, 0});
    stakes.ignoreMonsterDeadDelay = ignoreDelay;
    game::MonstrController& monster = Monster({x, 0.45f, 0});
    const float delay = monster.delayBeforeSharpKill;
    ASSERT_GT(delay, 0);
    Step();
    stakes.ButtonPressedMessage();
    while (!monster.IsDying())
      Step();
    // The sharp kill turns the monster's collider into a trigger once its delay is over.
    EXPECT_EQ(monster._collider->isTrigger(), ignoreDelay);
    Step(Frames(delay) + 1);
    EXPECT_TRUE(monster._collider->isTrigger());
  }
}

TEST_F(KolyaTest, ALevelButtonWiredToThemRaisesThem) {
  game::KolyaController& stakes = Stakes({3, 0, 0});
  auto& button = *Make("levelButton", {0, 0, 0}).GetComponent<game::ButtonLevelController>();
  button.objectForButtonMessage.emplace_back(&stakes.object());
  Ground(-0.12f);
  Make("chainLink", {0, 1, 0});
  Step(Frames(1));
  EXPECT_TRUE(button._isPressed);
  EXPECT_FLOAT_EQ(Y(stakes), stakes.maxY);
}

TEST(KolyaOutsideALevel, APressRaisesNothing) {
  testing_support::EngineHarness harness;
  engine::SceneObject* o = harness.engine().Instantiate(engine::TemplateRef{"kolya"}, Vec3{0, 0, 0});
  ASSERT_NE(o, nullptr);
  auto& stakes = *o->GetComponent<game::KolyaController>();
  harness.Step();
  stakes.ButtonPressedMessage();
  harness.Step(10);
  EXPECT_FLOAT_EQ(stakes.kolya->transform().localPosition().y, stakes.minY);
  EXPECT_EQ(stakes.audioSourceKolyaUp->playSerial(), 0u);
}

}  // namespace
