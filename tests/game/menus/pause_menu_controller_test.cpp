// The pause menu from its real template over a level: the level label, where the skip button is offered, the
// presses that leave the level acting once, the back key, the sound switches, and the hints that shake.
#include "game/menus/pause_menu_controller.h"

#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "tests/game/menus/level_menu_fixture.h"

using game::GameState;
using game::InitGame;
using game::LevelState;
using game::PauseMenuController;
namespace C = game::Constants;

namespace {

// Builds a level through the fixture, opens the pause menu from its template and compares what the
// menu shows, posts and stores with the expected values, often from a table of cases. OpenMenu
// makes the menu and runs one frame, and input then goes in through a button's Click or the back
// key. The level, the store and the static switches outlive a menu, so tests set them before
// OpenMenu, and the looping tests destroy each menu before the next case. The last test works
// without this fixture: it starts a real run and opens the menu with the back key.
class PauseMenuControllerTest : public level_menu_test::LevelMenuTest {
 protected:
  PauseMenuController& OpenMenu() {
    auto& menu = Make<PauseMenuController>("pauseMenu");
    harness_.Step();  // its first frame
    return menu;
  }
  // Takes one path segment per turn. On the last segment find returns npos, which min clamps to
  // the path's length, so from ends one past it and the loop stops: for "Move/Panel" the segments
  // end at 4 and 10, and from goes 0, 5, 11. A segment that is not found leaves o null, which also
  // ends the walk.
  static engine::SceneObject& Child(engine::SceneObject& menu, const std::string& path) {
    engine::SceneObject* o = &menu;
    size_t from = 0;
    while (o && from <= path.size()) {
      const size_t to = std::min(path.find('/', from), path.size());
      o = o->FindChild(path.substr(from, to - from));
      from = to + 1;
    }
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Calls Click on the button component directly, so neither its place on the screen nor a pointer
  // event matters. No frame is run here; a caller that needs one must step the harness.
  static void Press(engine::SceneObject& menu, const std::string& button) {
    Child(menu, std::string(kButtons) + button).GetComponent<engine::Button>()->Click();
  }
  void PressBackKey() {
    engine().input().KeyDown("Escape");
    harness_.Step();
  }
  static constexpr const char* kButtons = "Move/Panel/Buttons/";
};

TEST_F(PauseMenuControllerTest, LabelNamesTheCurrentLevel) {
  auto& level = MakeLevel();
  StoreCurrentLevel(LevelState::OPENED);
  // Stored before the first menu opens, so the "2-15" below also shows that an ordinary level's
  // label ignores the eliminator number.
  game::Store().SetInt(C::CURRENT_LEVEL_ELIMINATOR_KEY, 7);
  EXPECT_EQ(OpenMenu()._numLevel->text, "2-15");
  level.eliminatorLevel = true;
  EXPECT_EQ(OpenMenu()._numLevel->text, "- 7 -");
}

TEST_F(PauseMenuControllerTest, SkipIsOfferedOnlyWhereTheLevelAllowsItOutsideThePrisonBuildUnlessDebug) {
  struct Case {
    bool canSkip, prison, debug, shown;
  };
  // The rows follow one rule: shown when debug is on, or when the level can be skipped and the
  // build is not the prison one. The fourth row has both reasons to hide the button, and debug
  // still wins.
  const Case cases[] = {
      {true, false, false, true}, {false, false, false, false}, {true, true, false, false},
      {false, true, true, true},  {false, false, true, true},
  };
  auto& level = MakeLevel();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "canSkip " << c.canSkip << ", prison " << c.prison << ", debug " << c.debug);
    level.canSkipLevel = c.canSkip;
    // These two are static and keep their values between menus, so each row sets both of them, and
    // does so before its menu opens.
    InitGame::forcePrisonBuild = c.prison;
    InitGame::DEBUG = c.debug;
    auto& menu = OpenMenu();
    EXPECT_EQ(menu.skipButton->activeSelf(), c.shown);
    EXPECT_EQ(menu.skipTitle->activeSelf(), c.shown) << "the title goes with its button";
    engine().Destroy(&menu.object());
  }
}

TEST_F(PauseMenuControllerTest, EveryWayOutOfTheMenuActsOnce) {
  MakeLevel();
  manager().gameState = GameState::PAUSE;
  struct Case {
    const char* name;
    const char* button;  // null: the back key
    const char* posts;   // what it posts, or null
    bool removesComponent;
  };
  // Reset comes last: it really restarts the level, which takes the game out of its pause.
  const Case cases[] = {
      {"back to the levels", "Levels", C::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL, true},
      {"resume", "Resume", C::LEVEL_RESUME_NOTIFY, false},
      {"back key", nullptr, C::LEVEL_RESUME_NOTIFY, false},
      {"reset", "Reset", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager().gameState = GameState::PAUSE;
    // Made anew for each row, so its counts cover only the presses of that row.
    level_menu_test::NotificationCounter posts{C::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL, C::LEVEL_RESUME_NOTIFY};
    engine::SceneObject& menu = OpenMenu().object();
    // The click count is compared with its value at this point, because earlier rows have already
    // added to it.
    const uint64_t before = clicks();
    if (c.button)
      Press(menu, c.button);
    else
      PressBackKey();
    // Press runs no frame of its own, so this gives the button rows one before anything is
    // checked.
    harness_.Step();
    // The back key has to count as a click just as a button does: its row expects the same one
    // more.
    EXPECT_EQ(clicks(), before + 1);
    if (c.posts) {
      EXPECT_EQ(posts.count(c.posts), 1);
      EXPECT_EQ(posts.lastSender(c.posts), &menu);
    }
    // Leaving for the levels or resetting takes the controller off the menu object while the
    // object itself remains; resuming leaves the controller in place.
    EXPECT_EQ(menu.GetComponent<PauseMenuController>() == nullptr, c.removesComponent);

    // Whatever is pressed next on the leaving menu does nothing.
    for (const char* other : {"Reset", "Levels", "Resume"})
      Press(menu, other);
    PressBackKey();
    EXPECT_EQ(clicks(), before + 1);
    // Both notifications are added up so that a second way out is caught even when it posts the
    // other one: a resume followed by an accepted press on Levels would give 2.
    EXPECT_EQ(posts.count(C::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL) + posts.count(C::LEVEL_RESUME_NOTIFY),
              c.posts ? 1 : 0);
    engine().Destroy(&menu);
    harness_.Step();
  }
}

TEST_F(PauseMenuControllerTest, SwitchesShowAndToggleTheStoredSettings) {
  MakeLevel();
  // The two settings start out opposite, so a switch that showed or changed the other one's
  // setting would fail the checks below.
  game::Store().SetInt(C::MUSIC_SETTING_KEY, 0);
  game::Store().SetInt(C::SOUND_SETTING_KEY, 1);
  auto& menu = OpenMenu();
  auto off = [](engine::Image* button) { return button->object().FindChild("off")->activeSelf(); };
  EXPECT_TRUE(off(menu.musicButton.get()));
  EXPECT_EQ(menu.musicButton->color(), C::HALF_ENABLED_COLOR);
  EXPECT_FALSE(off(menu.soundButton.get()));
  EXPECT_EQ(menu.soundButton->color(), C::ENABLED_COLOR);

  Child(menu.object(), "Move/Panel/Switches/Music").GetComponent<engine::Button>()->Click();
  EXPECT_EQ(game::Store().GetInt(C::MUSIC_SETTING_KEY), 1);
  EXPECT_FALSE(off(menu.musicButton.get()));
  Child(menu.object(), "Move/Panel/Switches/Sound").GetComponent<engine::Button>()->Click();
  Child(menu.object(), "Move/Panel/Switches/Sound").GetComponent<engine::Button>()->Click();
  EXPECT_EQ(game::Store().GetInt(C::SOUND_SETTING_KEY), 1) << "two presses are back where they started";
  EXPECT_FALSE(off(menu.soundButton.get()));
}

TEST_F(PauseMenuControllerTest, SkipAndResetShakeAsHintsOnANeverPassedLevelEvenWhilePaused) {
  struct Case {
    int resets;
    bool afterStuckBox;
    LevelState state;
    bool skipShakes, resetShakes;
  };
  // Skip shakes after three resets or after a stuck box, reset only after a stuck box. The third
  // row has enough resets but a passed level, and the last is one reset short.
  const Case cases[] = {
      {3, false, LevelState::OPENED, true, false},
      {0, true, LevelState::OPENED, true, true},
      {3, false, LevelState::PASSED_1, false, false},
      {2, false, LevelState::OPENED, false, false},
  };
  MakeLevel();
  // The pause comes before the menus open, so the shaking has to run while the game stands still.
  InitGame::Instance->PauseGameFunc();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resets << " resets, stuck box " << c.afterStuckBox);
    game::LevelController::resetCounter = c.resets;
    // Static like the reset counter, so both are written for each row; otherwise the stuck box of
    // the second row would carry over into the third.
    PauseMenuController::shakeResetAndSkipButtons = c.afterStuckBox;
    StoreCurrentLevel(c.state);
    auto& menu = OpenMenu();
    harness_.Step(5);
    // Any angle other than exactly zero counts as shaking, so a button without a hint must not
    // have been turned at all.
    EXPECT_EQ(menu.skipButton->transform().localRotation() != 0.0f, c.skipShakes);
    EXPECT_EQ(menu.resetButtonRest->transform().localRotation() != 0.0f, c.resetShakes);
    engine().Destroy(&menu.object());
    harness_.Step();
  }
}

}  // namespace

TEST(PauseMenuOverARealLevelTest, NamesTheLevelBeingPlayedWhenItWasStartedDirectlyWithoutDebug) {
  testing_support::EngineHarness harness;
  engine::Engine& engine = harness.engine();
  // Without the debug switch a level started by name does not become the current level: the store still says 1-1.
  ASSERT_TRUE(game::StartRun(engine, {}, std::string("1-3")));
  // The scene's name alone is not enough: the level controller must also exist and have started
  // before the back key is pressed.
  ASSERT_TRUE(harness.StepUntil(
      [&] {
        auto* level = game::LevelController::levelController.get();
        return engine.scenes().activeSceneName() == "1-3" && level && level->started();
      },
      240));
  // The store still names level 1, so the "1-3" expected at the end cannot have come from this
  // key.
  EXPECT_EQ(game::Store().GetInt(C::CURRENT_LEVEL_KEY), 1);
  harness.Step(testing_support::kSecond);  // the level's cover has faded
  engine.input().KeyDown("Escape");
  PauseMenuController* menu = nullptr;
  ASSERT_TRUE(harness.StepUntil(
      [&] {
        auto menus = engine.world().FindObjectsOfType<PauseMenuController>();
        menu = menus.empty() ? nullptr : menus.front();
        // The menu can be found before it has started, so the wait goes on until its start has run
        // and the label can be read.
        return menu && menu->started();
      },
      60));
  EXPECT_EQ(menu->_numLevel->text, "1-3");
}
