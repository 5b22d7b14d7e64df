// The win panel from its real template over a won level: the count-out timed by its pauses and stopped where the
// result ends, the tap that skips it only after its first moments, the next button that shows the whole result
// before leaving, the buttons that act once, and the bone bursts.
#include "game/menus/win_panel_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/actors/piece_controller.h"
#include "tests/game/menus/level_menu_fixture.h"

using game::WinPanelController;
namespace C = game::Constants;

namespace {

// No bombs are fired in these levels, so the thresholds alone choose the result.
struct Result {
  int skulls;
  bool medal;
};

class WinPanelControllerTest : public level_menu_test::LevelMenuTest {
 protected:
  // The level has to exist and hold its thresholds before the panel is made over it. With no bomb
  // fired a threshold of 0 is met and one of -1 is not, so {2, false} sets 0, -1 and -1, which
  // gives two skulls and no medal.
  WinPanelController& ShowPanel(Result result) {
    auto& level = MakeLevel();
    level.bombs2Sculls = result.skulls >= 2 ? 0 : -1;
    level.bombs3Sculls = result.skulls >= 3 ? 0 : -1;
    level.bombsMedal = result.medal ? 0 : -1;
    auto& panel = Make<WinPanelController>("winPanel");
    harness_.Step();  // its first frame
    return panel;
  }
  static int Shown(const WinPanelController& panel) {
    int n = 0;
    for (const auto& s : {panel.scull1, panel.scull2, panel.scull3})
      n += s->object().activeSelf() ? 1 : 0;
    return n;
  }
  static bool MedalShown(const WinPanelController& panel) { return panel.medal->object().activeSelf(); }
  // The count-out is a chain of delayed calls, looked up here by name. It is over once none of the
  // four is pending, so these strings must stay the names the panel schedules its calls under.
  static bool CountOutPending(const WinPanelController& panel) {
    for (const char* call : {"_StartSculls", "_ShowSecondScull", "_ShowThirdScull", "_ShowMedal"})
      if (panel.IsCallPending(call)) return true;
    return false;
  }
  // A tap takes two frames, because the press and the release each get a frame to be handled in. A
  // test that times a tap has to count both, 2/60 s in all.
  void Release() {
    engine().input().PointerDown(std::nullopt, engine::Vec2{0, -3});
    harness_.Step();
    engine().input().PointerUp(std::nullopt, engine::Vec2{0, -3});
    harness_.Step();
  }
};

TEST_F(WinPanelControllerTest, CountOutFollowsThePausesAndEndsWithTheResult) {
  struct Case {
    Result result;
    const char* jingle;
  };
  const Case cases[] = {
      {{1, false}, "sounds/jingles/scull1"},
      {{3, false}, "sounds/jingles/scull3"},
      {{3, true}, "sounds/jingles/medal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.result.skulls << " skulls, medal " << c.result.medal);
    auto& panel = ShowPanel(c.result);
    EXPECT_EQ(panel.audioSourceForSounds->clip()->name(), c.jingle);
    EXPECT_EQ(Shown(panel), 0);
    Seconds(1.15f);
    EXPECT_EQ(Shown(panel), 0);
    Seconds(0.1f);
    EXPECT_EQ(Shown(panel), 1) << "the first skull at 1.2 s";
    // The second call is scheduled only if the result has more than one skull, which is how a
    // one-skull result stops here with nothing left pending.
    EXPECT_EQ(panel.IsCallPending("_ShowSecondScull"), c.result.skulls > 1);
    Seconds(4.1f);  // 1.2 + 3 + 1 and a little
    EXPECT_EQ(Shown(panel), c.result.skulls);
    EXPECT_EQ(panel.IsCallPending("_ShowMedal"), c.result.medal);
    // 5.35 s have gone by before this wait and 6.85 s after it, which leaves the medal time to
    // appear and settle at its scale.
    Seconds(1.5f);
    EXPECT_EQ(MedalShown(panel), c.result.medal);
    if (c.result.medal) {
      EXPECT_FLOAT_EQ(panel.medal->transform().localScale().x, 1.0f) << "the medal lands at its template scale";
    }
    EXPECT_FALSE(CountOutPending(panel));
    // Each case makes its own level and panel, and the level is reached through a static pointer,
    // so both objects are destroyed and a frame is run before the next ShowPanel.
    engine().Destroy(&panel.object());
    engine().Destroy(&game::LevelController::levelController->object());
    harness_.Step();
  }
}

TEST_F(WinPanelControllerTest, ATapSkipsTheCountOutOnlyAfterItsFirstMoments) {
  auto& panel = ShowPanel({3, true});
  Seconds(0.9f);
  // The wait is 54 frames, or 0.9 s. The press frame brings it to 0.917 s and the release frame to
  // 0.933 s, still short of the 1.08 s at which a tap may skip. The eight frames below and two
  // more for the second tap make 1.1 s.
  Release();  // 0.93 s after the panel started: before 0.9 x 1.2 s
  EXPECT_FALSE(panel.canSkipWinProcess());
  EXPECT_TRUE(panel.IsCallPending("_StartSculls"));
  EXPECT_TRUE(panel.audioSourceForSounds->isPlaying());

  harness_.Step(8);  // the next release comes 1.1 s after the panel started
  Release();
  EXPECT_EQ(Shown(panel), 3);
  EXPECT_TRUE(MedalShown(panel));
  EXPECT_FLOAT_EQ(panel.medal->transform().localScale().x, 1.0f);
  EXPECT_FALSE(CountOutPending(panel));
  EXPECT_FALSE(panel.audioSourceForSounds->isPlaying()) << "the jingle stops with the skip";
  EXPECT_EQ(panel.bonesThrown(), 0) << "skulls shown by a skip have no burst";
}

TEST_F(WinPanelControllerTest, NextShowsTheWholeResultThenLeavesAndOnlyTheFirstPressActs) {
  level_menu_test::NotificationCounter posts{C::NEXT_LEVEL_NOTIFY, C::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL};
  auto& panel = ShowPanel({2, false});
  // Held separately because the panel component is gone a frame after the press while its object
  // and buttons stay. From then on the buttons are reached through this reference and not through
  // the panel.
  engine::SceneObject& object = panel.object();
  Seconds(1.5f);
  ASSERT_EQ(Shown(panel), 1);
  auto button = [&](const char* name) {
    return object.FindChild("Move")
        ->FindChild("Panel")
        ->FindChild("Buttons")
        ->FindChild(name)
        ->GetComponent<engine::Button>();
  };
  const uint64_t before = clicks();
  button("Next")->Click();
  EXPECT_EQ(Shown(panel), 2) << "the whole result before leaving";
  EXPECT_FALSE(CountOutPending(panel));
  EXPECT_EQ(posts.count(C::NEXT_LEVEL_NOTIFY), 1);
  EXPECT_EQ(posts.lastSender(C::NEXT_LEVEL_NOTIFY), &object);
  EXPECT_EQ(clicks(), before + 1);
  harness_.Step();
  EXPECT_EQ(object.GetComponent<WinPanelController>(), nullptr);

  for (const char* other : {"Next", "Levels", "Reset"})
    button(other)->Click();
  EXPECT_EQ(posts.count(C::NEXT_LEVEL_NOTIFY), 1);
  EXPECT_EQ(posts.count(C::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL), 0);
  EXPECT_EQ(clicks(), before + 1);
}

TEST_F(WinPanelControllerTest, BonesAreMadeAheadAndEachSkullThrowsItsShareOverThePanel) {
  for (bool low : {false, true}) {
    SCOPED_TRACE(low ? "low device" : "common device");
    // The flag has to be set before the panel is made, since the bones are made along with it:
    // three bursts of 20 need 60, three of 50 need 150.
    manager().isLowDevice = low;
    const int passedBefore = game::Store().GetInt(C::LEVELS_PASSED_KEY);
    auto& panel = ShowPanel({3, false});
    EXPECT_EQ(game::Store().GetInt(C::LEVELS_PASSED_KEY), passedBefore + 1);
    const size_t made = low ? 60 : 150;
    const int burst = low ? 20 : 50;
    ASSERT_EQ(panel.bones().size(), made);
    auto flying = [&] {
      int n = 0;
      for (const auto& bone : panel.bones())
        n += bone->object().activeSelf() ? 1 : 0;
      return n;
    };
    EXPECT_EQ(flying(), 0);
    Seconds(1.25f);
    EXPECT_EQ(flying(), burst);
    // A thrown bone starts by the first skull and flies off.
    const engine::Vec3 skull = panel.scull1->transform().position();
    const engine::Vec3 bone = panel.bones().front()->object().transform().position();
    EXPECT_LT(std::abs(bone.x - skull.x), 3.0f);
    EXPECT_LT(std::abs(bone.y - skull.y), 3.0f);
    // 1.25 + 4.0 = 5.25 s is just past the last skull at 5.2 s. The total thrown is checked here,
    // not the number active, because bones of the earlier bursts may no longer be flying.
    Seconds(4.0f);
    EXPECT_EQ(panel.bonesThrown(), 3 * burst);
    engine().Destroy(&panel.object());
    engine().Destroy(&game::LevelController::levelController->object());
    harness_.Step();
  }
}

}  // namespace
