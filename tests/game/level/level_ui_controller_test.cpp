// The level's HUD from its real template: the pause button comes in after its delay and then presses through its
// enlarged touch area, the reset hint shakes it only on a never-passed level, the boss health bar and countdown.
#include "game/level/level_ui_controller.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/tween/tween.h"
#include "tests/game/menus/level_menu_fixture.h"

using game::LevelState;
using game::LevelUIController;

namespace {

// Builds the HUD alone on top of the menu fixture, which supplies the level controller, the stored
// level state, taps and the click counter.
class LevelUIControllerTest : public level_menu_test::LevelMenuTest {
 protected:
  // InitUILevel is called by hand here, so whatever a test sets on the level beforehand, such as
  // the touch area scale, is already in place when the HUD reads it.
  LevelUIController& MakeHud() {
    auto& hud = Make<LevelUIController>("levelUI");
    hud.InitUILevel();
    return hud;
  }
  static engine::SceneObject& PauseButton(const LevelUIController& hud) { return hud.pauseButton->object(); }
  // Asks the tween system by target object and tween name, so another tween running on the same
  // button does not count as the hint.
  static bool Shaking(const LevelUIController& hud) {
    return engine::Tween::IsTweening(&PauseButton(hud), "shakePlusTween");
  }
};

TEST_F(LevelUIControllerTest, PauseButtonComesInAfterItsDelayAndPressesThroughItsTouchArea) {
  auto& level = MakeLevel();
  // Must be set before MakeHud, because the touch area is expected to have its 1.5 scale as soon
  // as that returns.
  level.scaleForPauseButtonArea = 1.5f;
  auto& hud = MakeHud();
  EXPECT_FALSE(hud.pauseButtonEnabled()) << "the back key must not open the menu before the button is there";
  EXPECT_FLOAT_EQ(hud.touchAreaOfPauseButton->transform().localScale().x, 1.5f);
  EXPECT_FALSE(hud.healthBarParent->object().activeSelf());
  EXPECT_FALSE(hud.semiTransparent->activeSelf());

  hud.ShowPauseAfterDelay();
  auto* animator = hud.object().GetComponent<engine::Animator>();
  // The delay is bracketed: after 20 steps the animation has not begun, after 22 (about 0.37 s) it
  // has.
  harness_.Step(20);  // 0.33 s
  EXPECT_FALSE(animator->IsInState("pauseButtonIn_Anim"));
  harness_.Step(2);
  EXPECT_TRUE(animator->IsInState("pauseButtonIn_Anim"));
  Seconds(0.4f);
  ASSERT_TRUE(hud.pauseButtonEnabled());

  // A press beside the picture but inside the enlarged touch area still pauses.
  level_menu_test::NotificationCounter posts{game::Constants::LEVEL_PAUSE_NOTIFY};
  const engine::Vec3 at = PauseButton(hud).transform().position();
  // Corner 2 is the top right one, so this is half the picture's width in world units. Tapping at
  // 1.3 times that misses the picture: with a half width of 40 the tap lands 52 from the centre,
  // 12 past the edge.
  const float pictureHalf = hud.pauseButtonImage->rectTransform()->GetWorldCorners()[2].x - at.x;
  const uint64_t before = clicks();
  Tap({at.x + pictureHalf * 1.3f, at.y});
  EXPECT_EQ(posts.count(game::Constants::LEVEL_PAUSE_NOTIFY), 1);
  EXPECT_EQ(posts.lastSender(game::Constants::LEVEL_PAUSE_NOTIFY), &hud.object());
  EXPECT_EQ(clicks(), before + 1);

  hud.DisableButtonPauseHandler();
  EXPECT_TRUE(animator->IsInState("pauseButtonOut_Anim"));
  EXPECT_FALSE(hud.pauseButtonEnabled());
}

TEST_F(LevelUIControllerTest, PauseButtonShakesTwoSecondsAfterItCameInOnlyAfterThreeResetsOfANeverPassedLevel) {
  struct Case {
    int resets;
    LevelState state;
    bool shakes;
  };
  // The first row meets both conditions. Each of the others breaks one of them: a passed level, or
  // one reset too few.
  const Case cases[] = {
      {3, LevelState::OPENED, true},
      {3, LevelState::PASSED_2, false},
      {2, LevelState::OPENED, false},
  };
  MakeLevel();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resets << " resets, state " << static_cast<int>(c.state));
    game::LevelController::resetCounter = c.resets;
    StoreCurrentLevel(c.state);
    auto& hud = MakeHud();
    hud.EnableButtonPauseHandler();
    // 1.9 s is just short of the two seconds and a further 0.2 s is just past them, which pins the
    // delay from both sides.
    Seconds(1.9f);
    EXPECT_FALSE(Shaking(hud));
    Seconds(0.2f);
    EXPECT_EQ(Shaking(hud), c.shakes);
    Seconds(5);
    EXPECT_EQ(Shaking(hud), c.shakes) << "the hint keeps shaking";
    // The HUD is destroyed and a step run before the next row, so that no old button or tween is
    // left beside the new one.
    engine().Destroy(&hud.object());
    harness_.Step();
  }
}

TEST_F(LevelUIControllerTest, HealthBarShowsTheBossLivesAndTheCountdownTicks) {
  MakeLevel();
  auto& hud = MakeHud();
  hud.ActiveHealthBar(true);
  EXPECT_TRUE(hud.healthBarParent->object().activeSelf());
  struct Case {
    int lives;
    engine::Vec3 scale;
  };
  // The bar's x scale is lives out of 100, so 37 gives 0.37. At zero or below the whole scale
  // collapses, y included, instead of x turning negative.
  for (const Case& c : {Case{37, {0.37f, 1, 1}}, Case{100, {1, 1, 1}}, Case{0, {0, 0, 0}}, Case{-9, {0, 0, 0}}}) {
    SCOPED_TRACE(c.lives);
    hud.ShowBossLives(c.lives);
    const engine::Vec3 s = hud.healthBar->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, c.scale.x);
    EXPECT_FLOAT_EQ(s.y, c.scale.y);
  }

  // A hit shakes the bar even with the game clock stopped.
  game::InitGame::Instance->PauseGameFunc();
  hud.ShakeHealthBar();
  harness_.Step(3);
  EXPECT_NE(hud.healthBarParent->transform().localRotation(), 0.0f);
  // The shake has to end at exactly zero, otherwise the bar would stay slightly tilted after a
  // hit.
  Seconds(0.4f);
  EXPECT_EQ(hud.healthBarParent->transform().localRotation(), 0.0f);

  // Zero picks the final clip and a number above it the usual one. The clip is compared by name,
  // so the test does not depend on it still playing.
  hud.SetTimerNumer(2);
  EXPECT_EQ(hud.timerOfStartBossLevel->text, "2");
  EXPECT_EQ(hud.audioSourceLevelUI->clip()->name(), hud.countdownUsual.path);
  hud.SetTimerNumer(0);
  EXPECT_EQ(hud.timerOfStartBossLevel->text, "0");
  EXPECT_EQ(hud.audioSourceLevelUI->clip()->name(), hud.countdownFinal.path);
}

}  // namespace
