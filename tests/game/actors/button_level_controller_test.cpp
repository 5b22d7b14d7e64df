// The level button of the game's template in a headless level with real physics: bodies resting on it press it
// once, its receivers hear "ButtonPressedMessage", it stays down at least a second and rises once it is empty.
#include "game/actors/button_level_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

class Receiver : public engine::Component {
 public:
  int presses = 0;
  void ButtonPressedMessage() { ++presses; }
};

class ButtonLevelControllerTest : public test::LevelActorsTest {
 protected:
  ButtonLevelControllerTest() : LevelActorsTest(true) {
    engine()
        .registry()
        .Register<Receiver>("TestButtonReceiver")
        .Method("ButtonPressedMessage", &Receiver::ButtonPressedMessage);
  }
  game::ButtonLevelController& Button(Receiver*& receiver) {
    engine::SceneObject& r = engine().world().CreateObject("receiver");
    // Made through the registry, as a file would make it: messages reach registered types only.
    receiver = static_cast<Receiver*>(&r.AttachComponent(engine().registry().Create("TestButtonReceiver"), true));
    auto& button = *Make("levelButton", {0, 0, 0}).GetComponent<game::ButtonLevelController>();
    button.objectForButtonMessage.emplace_back(&r);
    return button;
  }
  engine::SceneObject& Crate(Vec3 pos) { return Make("chainLink", pos); }
  static float CapY(const game::ButtonLevelController& b) {
    return b.movingpart->parent()->transform().localPosition().y;
  }
};

TEST_F(ButtonLevelControllerTest, TwoBodiesLandingPressOnceAndTheButtonRisesAfterTheyGo) {
  Receiver* receiver = nullptr;
  game::ButtonLevelController& button = Button(receiver);
  Ground(-0.12f);
  Step();
  const float up = CapY(button);
  engine::SceneObject& a = Crate({-0.2f, 1.0f, 0});
  engine::SceneObject& b = Crate({0.2f, 1.1f, 0});
  Step(Frames(1.5));
  EXPECT_TRUE(button._isPressed);
  EXPECT_EQ(receiver->presses, 1);
  EXPECT_NEAR(CapY(button), up - button.distance, 1e-3) << "the cap sank by distance";
  EXPECT_GT(button.audioSourceButton->playSerial(), 0u) << "it clicked";

  EXPECT_TRUE(button._isPressed) << "bodies resting on it keep it down";
  EXPECT_EQ(receiver->presses, 1);

  engine().Destroy(&a);
  engine().Destroy(&b);
  // A destroyed body sends no leave: each check drops one missing entry, so two need two checks.
  Step(Frames(0.4));
  EXPECT_TRUE(button._isPressed);
  Step(Frames(0.4));
  EXPECT_FALSE(button._isPressed);
  Step(Frames(0.6));
  EXPECT_NEAR(CapY(button), up, 1e-3);

  Crate({0, 1.0f, 0});
  Step(Frames(1));
  EXPECT_EQ(receiver->presses, 2) << "every new press sends again";
}

TEST_F(ButtonLevelControllerTest, ABodyThatBouncesOffStaysPressedForASecondThenRises) {
  Receiver* receiver = nullptr;
  game::ButtonLevelController& button = Button(receiver);
  Ground(-0.12f);
  Step();
  engine::SceneObject& crate = Crate({0, 0.9f, 0});
  for (int i = 0; i < 60 && !button._isPressed; ++i)
    Step();
  ASSERT_TRUE(button._isPressed);
  const double pressedAt = Now();
  Step(Frames(0.2));
  crate.transform().SetPosition({5, 5, 0});  // leaves at once, with a leave report
  crate.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  while (button._isPressed && Now() - pressedAt < 3)
    Step();
  EXPECT_GE(Now() - pressedAt, 1.0) << "never up earlier than a second after going down";
  EXPECT_LE(Now() - pressedAt, 1.0 + 0.35 + 0.02);
  EXPECT_EQ(receiver->presses, 1);
}

TEST(ButtonOutsideALevel, NeverGoesDown) {
  testing_support::EngineHarness harness;
  engine::SceneObject* o = harness.engine().Instantiate(engine::TemplateRef{"levelButton"}, Vec3{0, 0, 0});
  ASSERT_NE(o, nullptr);
  harness.engine().Instantiate(engine::TemplateRef{"chainLink"}, Vec3{0, 1, 0});
  harness.Step(60);
  EXPECT_FALSE(o->GetComponent<game::ButtonLevelController>()->_isPressed);
}

}  // namespace
