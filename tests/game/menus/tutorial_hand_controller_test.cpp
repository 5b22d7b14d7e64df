// Tutorial hands from the real hand template: the hand takes no tap while it prepares, a tap counts strictly
// inside its radius and not while the game is paused, and after the last hand is used no hand follows.
#include "game/menus/tutorial_hand_controller.h"

#include <gtest/gtest.h>

#include "game/menus/hands_tutorial_controller.h"
#include "tests/game/menus/level_menu_fixture.h"

using game::HandsTutorialController;
using game::TutorialHandController;

namespace {

class TutorialHandTest : public level_menu_test::LevelMenuTest {
 protected:
  // Two hands, at (-3, 0) and (3, 0), run by one tutorial in a level being played.
  void SetUpTutorial() {
    MakeLevel();
    manager().gameState = game::GameState::LEVEL;
    for (float x : {-3.0f, 3.0f}) {
      engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{"tutorialHand"}, engine::Vec3{x, 0, 0});
      ASSERT_NE(o, nullptr);
      hands_.push_back(o->GetComponent<TutorialHandController>());
    }
    engine::SceneObject& owner = engine().world().CreateObject("Tutorial");
    tutorial_ = &owner.AddComponent<HandsTutorialController>();
    for (TutorialHandController* hand : hands_)
      tutorial_->_hands.emplace_back(hand);
    harness_.Step();
  }
  engine::Vec2 Spot(int hand) const {
    const engine::Vec3 p = hands_[static_cast<size_t>(hand)]->pointForTap->transform().position();
    return {p.x, p.y};
  }
  bool Active(int hand) const { return hands_[static_cast<size_t>(hand)]->object().activeSelf(); }

  std::vector<TutorialHandController*> hands_;
  HandsTutorialController* tutorial_ = nullptr;
};

TEST_F(TutorialHandTest, TapsCountOnlyOnceTheHandIsPreparedAndStrictlyInsideItsRadius) {
  SetUpTutorial();
  ASSERT_TRUE(Active(0));
  EXPECT_FALSE(Active(1)) << "one hand at a time";
  Seconds(1.7f);
  Tap(Spot(0));
  EXPECT_FALSE(hands_[0]->_isExposed) << "still preparing";
  Seconds(0.2f);
  struct Case {
    float distance;
    bool counts;
  };
  for (const Case& c : {Case{1.0f, false}, Case{0.99f, true}}) {
    SCOPED_TRACE(c.distance);
    Tap({Spot(0).x + c.distance, Spot(0).y});
    EXPECT_EQ(hands_[0]->_isExposed, c.counts);
  }
  EXPECT_EQ(tutorial_->_currentHand, 1);
}

TEST_F(TutorialHandTest, TapsDoNotCountWhileThePauseMenuIsUp) {
  SetUpTutorial();
  Seconds(2);
  manager().gameState = game::GameState::PAUSE;
  Tap(Spot(0));
  EXPECT_FALSE(hands_[0]->_isExposed);
  manager().gameState = game::GameState::LEVEL;
  Tap(Spot(0));
  EXPECT_TRUE(hands_[0]->_isExposed);
}

TEST_F(TutorialHandTest, EachUsedHandFadesAwayAndTheNextComesUntilTheLastOne) {
  SetUpTutorial();
  Seconds(2);
  Tap(Spot(0));
  // The hand lets its tap finish, fades out and switches itself off.
  ASSERT_TRUE(harness_.StepUntil([&] { return !Active(0); }, 180));
  EXPECT_FALSE(Active(1));
  Seconds(3);
  ASSERT_TRUE(Active(1)) << "the next hand comes delayBetweenHands after the first was used";
  Seconds(2);
  Tap(Spot(1));
  EXPECT_EQ(tutorial_->_currentHand, 2);
  EXPECT_FALSE(tutorial_->IsCallPending("_ShowCurrentHand")) << "no hand follows the last one";
  ASSERT_TRUE(harness_.StepUntil([&] { return !Active(1); }, 180));
  Seconds(5);
  EXPECT_FALSE(Active(0));
  EXPECT_FALSE(Active(1));
}

}  // namespace
