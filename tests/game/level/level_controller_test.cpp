// The level controller in a real level scene on the booted game: counting monsters (a box counts four) and
// bombs, winning once, the result stored from the bombs fired, the night-to-day show and the tap that skips
// it, the pause menu stopping game time, the back key, the cannon lock, and both restarts.
#include "game/level/level_controller.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/game.h"
#include "game/level/cannon_controller.h"
#include "game/level/level_ui_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "tests/game/level/level_scene_fixture.h"

using game::GameManager;
using game::GameState;
using game::LevelController;
using level_test::LevelRun;
using level_test::LevelSpec;
using level_test::Post;

namespace {

using testing_support::kSecond;

// Counts how often a notification reaches it and ignores the sender. Callbacks hold its address,
// so each one must be removed before the counter goes out of scope.
struct Counter {
  int times = 0;
  void Handle(engine::SceneObject*) { ++times; }
};

GameState State() {
  return GameManager::Instance().gameState;
}

// Finds the cannon by name on each call, so the answer stays right after a restart has rebuilt the
// scene. It needs an active object "Cannon" with a CannonController, because neither lookup is
// checked for null.
bool CannonFree(LevelRun& run) {
  auto* cannon = run.Find("Cannon")->GetComponent<game::CannonController>();
  return cannon->canControl;
}

TEST(LevelControllerTest, DeathsCountDownToOneWinAndABoxCountsFour) {
  struct Case {
    const char* name;
    int monsters, boxes;
    // The loose monsters plus four for each box, whose monsters count while it is still closed: 1
    // + 1 * 4 = 5 in the last row.
    int deathsToWin;
  };
  const Case cases[] = {
      {"two monsters", 2, 0, 2},
      {"one box and nothing loose", 0, 1, 4},
      {"a monster and a box", 1, 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelRun run({{"1-1", {.monsters = c.monsters, .boxes = c.boxes}}}, "1-1");
    ASSERT_TRUE(run.started());
    LevelController* level = run.level();
    EXPECT_EQ(level->totalMonsters(), c.deathsToWin);
    EXPECT_EQ(State(), GameState::LEVEL);
    Counter completed;
    // Bound to a local, so the same object and method are removed at the end of the pass. Only
    // EXPECTs stand in between: an ASSERT that failed there would return early and leave the
    // center with a dangling callback.
    game::NotificationCenter::getI().addCallback(
        game::Constants::LEVEL_COMPLETED_NOTIFY,
        game::NotificationCenter::Callback::Bind(&completed, &Counter::Handle));
    // All deaths but one: for a single box three are posted and one monster is left. They carry no
    // sender, so the count goes by notifications and not by which monster died.
    for (int i = 0; i < c.deathsToWin - 1; ++i)
      Post(game::Constants::MONSTER_DEAD_NOTIFY);
    run.Step();
    EXPECT_FALSE(level->IsLevelPassed());
    EXPECT_EQ(game::RunSummary()["monstersLeft"], 1);

    // The last two deaths in one step: the count goes below zero and the level is won once.
    Post(game::Constants::MONSTER_DEAD_NOTIFY);
    Post(game::Constants::MONSTER_DEAD_NOTIFY);
    EXPECT_TRUE(level->IsLevelPassed());
    EXPECT_EQ(completed.times, 1);
    EXPECT_EQ(State(), GameState::WINNING);
    EXPECT_FALSE(CannonFree(run));
    const nlohmann::json summary = game::RunSummary();
    EXPECT_EQ(summary["won"], true);
    EXPECT_EQ(summary["monstersLeft"], 0);
    // One death more than needed was posted, three for two monsters, yet the stored total stops at
    // the number that won the level.
    EXPECT_EQ(run.store().GetInt("TOTAL_MONSTERS_KILLED_KEY"), c.deathsToWin);
    game::NotificationCenter::getI().removeCallback(
        game::Constants::LEVEL_COMPLETED_NOTIFY,
        game::NotificationCenter::Callback::Bind(&completed, &Counter::Handle));
  }
}

// The stored value is 5 for the medal, 4 for three skulls, 3 for two and 2 for any other win. Each
// threshold includes its own number: with the defaults 5, 3, 1, three bombs still store 4, while
// four fall through to the next row and store 3.
TEST(LevelControllerTest, BombsFiredDecideTheStoredResult) {
  struct Case {
    int shots;
    std::string thresholds;  // none: the defaults 5, 3, 1
    int stored;
  };
  const Case cases[] = {
      {1, "", 5},
      {2, "", 4},
      {3, "", 4},
      {4, "", 3},
      {5, "", 3},
      {6, "", 2},
      {9, "", 2},
      {2, R"("bombs2Sculls": 5, "bombs3Sculls": 3, "bombsMedal": 2)", 5},
      // Thresholds out of order: the rows are tested in order, so six earns three skulls here.
      {6, R"("bombs2Sculls": 8, "bombs3Sculls": 9, "bombsMedal": 1)", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shots) + " bombs " + c.thresholds);
    LevelRun run({{"1-1", {.monsters = 1, .controllerFields = c.thresholds}}}, "1-1");
    ASSERT_TRUE(run.started());
    run.Shoot(c.shots);
    // Checked before the kill: the total of bombs spent is stored as shots are fired and does not
    // wait for a win.
    EXPECT_EQ(run.store().GetInt("TOTAL_BOMBS_SPENT_KEY"), c.shots);
    run.Kill("Monster0");
    EXPECT_EQ(run.store().GetInt("c1-1"), c.stored);
    EXPECT_EQ(game::RunSummary()["bombsFired"], c.shots);
    // Bombs after the win change nothing stored.
    run.Shoot(3);
    // Kill only posts the death notification, so the same monster can be reported dead again on a
    // level already won.
    run.Kill("Monster0");
    EXPECT_EQ(run.store().GetInt("c1-1"), c.stored);
  }
}

TEST(LevelControllerTest, DeathsWithoutACurrentLevelChangeNothing) {
  LevelRun run({{"1-1", {.monsters = 1}}}, "1-1");
  ASSERT_TRUE(run.started());
  LevelController* level = run.level();
  // The static pointer is cleared at once, but the object lives on until the scene is replaced. No
  // frame runs before the checks below, so the local pointer can still be used.
  level->ResetLevelHandler();  // releases the level: it is being left
  ASSERT_FALSE(LevelController::levelController);
  run.Kill("Monster0");
  EXPECT_FALSE(level->IsLevelPassed());
  EXPECT_EQ(GameManager::Instance().totalMonstersKilled, 0);
  // Still 1, which is below the 2 that even the poorest win stores.
  EXPECT_EQ(run.store().GetInt("c1-1"), 1);

  // And on a screen that has no level at all.
  GameManager::Instance().FadeInAndLoadScene("_mainMenu", true);
  ASSERT_TRUE(run.StepUntil([&] { return run.scene() == "_mainMenu"; }, 60));
  Post(game::Constants::MONSTER_DEAD_NOTIFY);
  Post(game::Constants::SHOOT_CANNON_NOTIFY);
  EXPECT_EQ(GameManager::Instance().totalMonstersKilled, 0);
  EXPECT_FALSE(game::RunSummary().contains("won"));
}

// The show after the last death with the fixture's timings: sunrise at 3 s, daylight 2 s later, the win panel
// 4 s after that.
TEST(LevelWinSequenceTest, NightTurnsToDayThenTheWinPanelComes) {
  LevelRun run({{"1-1", {.monsters = 1}}}, "1-1");
  ASSERT_TRUE(run.started());
  LevelController* level = run.level();
  engine::SceneObject* sun = run.Find("sun");
  EXPECT_EQ(sun, nullptr) << "the sun waits, inactive, below the horizon";
  engine::SceneObject* moon = run.Find("moon");
  ASSERT_NE(moon, nullptr);
  auto* backNight = run.Find("room1_night")->GetComponent<engine::SpriteRenderer>();
  auto* backDay = run.Find("room1_day")->GetComponent<engine::SpriteRenderer>();
  auto* skyDay = run.Find("Sky_day")->GetComponentInChildren<engine::SpriteRenderer>();
  EXPECT_TRUE(backNight->enabled());
  EXPECT_FALSE(backDay->enabled());
  EXPECT_FALSE(skyDay->enabled());
  // The fixture gives the sky an X scale of 30, so the level must have made it 31.5.
  EXPECT_NEAR(run.Find("Sky_night")->transform().localScale().x, 30 * 1.05f, 1e-4) << "enlarged against shakes";
  EXPECT_EQ(run.Find("EndPointForTheMoon"), nullptr) << "the end points are read and removed";

  run.Kill("Monster0");
  // Five frames short of the sunrise, then seven more to land two frames past it, so that both
  // sides of the 3 s mark are checked.
  run.Step(3 * kSecond - 5);
  EXPECT_FALSE(level->isSunriseStarted);
  run.Step(7);
  EXPECT_TRUE(level->isSunriseStarted);
  // Looked up again because the first search returned null: Find does not return the sun while it
  // is inactive.
  sun = run.Find("sun");
  ASSERT_NE(sun, nullptr);
  EXPECT_TRUE(engine::Tween::IsTweening(moon, "moonDownTween"));
  EXPECT_TRUE(engine::Tween::IsTweening(sun, "sunUpTween"));
  auto* win = run.Find("Win")->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(win->isPlaying()) << "the jingle plays at the sunrise";

  run.Step(2 * kSecond);
  EXPECT_TRUE(backDay->enabled());
  EXPECT_TRUE(skyDay->enabled());
  // Halfway through the fixture's backLightTime of 1 s. The moon, with a moonTime of 1 s, has long
  // reached the -7 of its end point.
  run.Step(kSecond / 2);
  EXPECT_LT(backNight->color().a, 0.5f) << "the night fades away";
  EXPECT_NEAR(moon->transform().position().y, -7, 1e-3) << "the moon has set";

  EXPECT_EQ(level->winPanel(), nullptr);
  // The steps so far add up to 5.5 s and two frames. This one brings the total to eight frames
  // short of 9 s, and the ten that follow end two frames past it.
  run.Step(4 * kSecond - kSecond / 2 - 10);  // 9 s after the death, less a few frames
  EXPECT_EQ(level->winPanel(), nullptr);
  run.Step(10);
  EXPECT_NE(level->winPanel(), nullptr);
  EXPECT_TRUE(level->winScreenShowed);
}

TEST(LevelWinSequenceTest, ATapSkipsTheShowOnlyAfterTheFirstSecond) {
  LevelRun run({{"1-1", {.monsters = 1}}}, "1-1");
  ASSERT_TRUE(run.started());
  LevelController* level = run.level();
  run.Kill("Monster0");
  run.Step(kSecond / 2);
  run.Tap();
  EXPECT_EQ(level->winPanel(), nullptr) << "too early to skip";

  // About 1.5 s after the death: past the first second, in which taps are ignored, and well before
  // the sunrise at 3 s, so the skip has a pending sunrise to cancel.
  run.Step(kSecond);
  run.Tap();
  ASSERT_NE(level->winPanel(), nullptr) << "the panel comes at once";
  EXPECT_FALSE(level->isSunriseStarted) << "the sunrise was cancelled";
  EXPECT_EQ(run.Find("sun"), nullptr);
  auto* ambient = run.Find("Ambient")->GetComponent<engine::AudioSource>();
  run.Step(kSecond);
  EXPECT_FALSE(ambient->isPlaying()) << "the ambient loop faded out";
  EXPECT_EQ(run.Find("WinPanel"), level->winPanel());

  // Nothing of the cancelled show comes later, and later taps change nothing.
  run.Step(10 * kSecond);
  run.Tap();
  EXPECT_FALSE(level->isSunriseStarted);
  EXPECT_FALSE(run.Find("room1_day")->GetComponent<engine::SpriteRenderer>()->enabled());
}

TEST(LevelPauseTest, ThePauseMenuStopsTheGameUntilItCloses) {
  LevelRun run({{"1-1", {}}}, "1-1");
  ASSERT_TRUE(run.started());
  LevelController* level = run.level();
  // Lets the level's own unlock, due 0.3 s after the start, go by first, so that the lock seen
  // below comes from the pause.
  run.Step(kSecond);
  ASSERT_TRUE(CannonFree(run));

  Post(game::Constants::LEVEL_PAUSE_NOTIFY);
  EXPECT_EQ(run.engine().time().timeScale, 0.0f);
  EXPECT_EQ(State(), GameState::PAUSE);
  EXPECT_FALSE(CannonFree(run));
  engine::SceneObject* menu = level->pauseMenu();
  ASSERT_NE(menu, nullptr);
  Post(game::Constants::LEVEL_PAUSE_NOTIFY);
  EXPECT_EQ(level->pauseMenu(), menu) << "one menu at a time";
  const double frozen = run.engine().time().time;
  run.Step(kSecond);
  EXPECT_EQ(run.engine().time().time, frozen);

  // The level forgets its menu as soon as it resumes, while the menu itself is still sliding out.
  // This reference empties when the object is destroyed, which is how the wait below knows that it
  // has gone.
  engine::Ref<engine::SceneObject> closing = menu;
  Post(game::Constants::LEVEL_RESUME_NOTIFY);
  EXPECT_EQ(run.engine().time().timeScale, 1.0f);
  EXPECT_EQ(State(), GameState::LEVEL);
  EXPECT_EQ(level->pauseMenu(), nullptr);
  EXPECT_TRUE(run.StepUntil([&] { return !closing; }, kSecond)) << "the menu slides up and goes";
}

TEST(LevelPauseTest, EscapeOpensThePauseMenuOnlyWhileThePauseButtonIsEnabled) {
  {
    // The block ends this run before the next one starts, since the game manager and the current
    // level are reached through statics that both would share.
    LevelRun run({{"1-1", {}}}, "1-1");
    ASSERT_TRUE(run.started());
    run.engine().input().KeyDown("Escape");
    run.Step();
    EXPECT_EQ(run.level()->pauseMenu(), nullptr) << "a level without a HUD has no pause button to stand for";
  }
  if (!std::filesystem::exists(std::filesystem::path(GRUMBLENOOK_CONTENT_DIR) / "templates/levelUI.json"))
    GTEST_SKIP() << "this build has no HUD template \"levelUI\" yet";
  LevelRun run({{"1-1", {.hud = "levelUI"}}}, "1-1");
  ASSERT_TRUE(run.started());
  LevelController* level = run.level();
  run.engine().input().KeyDown("Escape");
  run.Step();
  EXPECT_EQ(level->pauseMenu(), nullptr) << "the pause button is not in yet";
  game::LevelUIController* hud = level->levelUI();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return hud->pauseButtonEnabled(); }, 5 * kSecond));
  run.engine().input().KeyDown("Escape");
  run.Step();
  ASSERT_NE(level->pauseMenu(), nullptr);
  EXPECT_EQ(run.engine().time().timeScale, 0.0f);
  EXPECT_EQ(State(), GameState::PAUSE);
}

TEST(LevelPauseTest, ALockCancelsTheUnlockPendingBeforeIt) {
  LevelRun run({{"1-1", {.monsters = 1}}}, "1-1");
  ASSERT_TRUE(run.started());
  // The level's own unlock is due 0.3 s after it began; the pause menu opens and closes 0.1 s in.
  run.Step(6);
  Post(game::Constants::LEVEL_PAUSE_NOTIFY);
  Post(game::Constants::LEVEL_RESUME_NOTIFY);
  // At 60 frames a second, frame 21 after the start: past frame 18, where the first unlock was
  // due, but before frame 24, where the one from the menu's closing is due (6 + 18). Four more
  // frames pass that too.
  run.Step(15);
  EXPECT_FALSE(CannonFree(run)) << "the unlock scheduled at the start was cancelled";
  run.Step(4);
  EXPECT_TRUE(CannonFree(run)) << "0.3 s after the menu closed";

  // The menu's unlock pending, then the level is won: the cannon stays locked for good.
  Post(game::Constants::LEVEL_PAUSE_NOTIFY);
  Post(game::Constants::LEVEL_RESUME_NOTIFY);
  run.Kill("Monster0");
  run.Step(kSecond);
  EXPECT_FALSE(CannonFree(run));
}

TEST(LevelPauseTest, LosingTheWindowStopsARunningLevelButNotItsPauseMenu) {
  LevelRun run({{"1-1", {}}}, "1-1");
  ASSERT_TRUE(run.started());
  run.engine().SetApplicationPaused(true);
  EXPECT_EQ(run.engine().time().timeScale, 0.0f);
  run.engine().SetApplicationPaused(false);
  EXPECT_EQ(run.engine().time().timeScale, 1.0f);

  // The same loss and return of the window as above, now with the menu open: coming back must not
  // set the time scale to 1 under it.
  Post(game::Constants::LEVEL_PAUSE_NOTIFY);
  run.engine().SetApplicationPaused(true);
  run.engine().SetApplicationPaused(false);
  EXPECT_EQ(run.engine().time().timeScale, 0.0f) << "the pause menu keeps the level paused";
}

TEST(LevelRestartTest, ResetReleasesTheLevelAndStartsItAgain) {
  LevelRun run({{"1-1", {.monsters = 1}}}, "1-1");
  ASSERT_TRUE(run.started());
  for (int reset = 1; reset <= 3; ++reset) {
    SCOPED_TRACE(reset);
    // Empties when the old controller is destroyed. The scene name is the same before and after a
    // reset, so this is what tells the new level from the old one.
    engine::Ref<LevelController> old = run.level();
    run.Shoot(2);
    Post(game::Constants::LEVEL_PAUSE_NOTIFY);
    // Called with the pause menu open and time stopped, so the reset itself has to bring the time
    // scale back to 1.
    run.level()->ResetLevelHandler();
    EXPECT_FALSE(LevelController::levelController) << "released at once";
    EXPECT_EQ(run.engine().time().timeScale, 1.0f);
    // The counter is static and outlives the controllers, so it reads 1, 2 and 3 over the passes,
    // while the bombs fired start from 0 in each new level.
    EXPECT_EQ(LevelController::resetCounter, reset);
    ASSERT_TRUE(run.StepUntil([&] { return !old && run.level() && run.level()->started(); }, 2 * kSecond));
    EXPECT_EQ(run.scene(), "1-1");
    EXPECT_EQ(run.level()->GetShotedBombs(), 0);
    EXPECT_EQ(State(), GameState::LEVEL);
  }
  run.Kill("Monster0");
  EXPECT_EQ(LevelController::resetCounter, 0) << "a win clears the count";
}

TEST(LevelRestartTest, RestartFromTheWinPanelReplaysTheLevelJustWon) {
  LevelRun run({{"1-1", {.monsters = 1}}, {"1-2", {}}}, "1-1");
  ASSERT_TRUE(run.started());
  run.Kill("Monster0");
  // The win has already moved the current level on to 1-2, so the restart must step back to 1
  // before it loads.
  ASSERT_EQ(run.store().GetInt("currentLevelKey"), 2);
  // Set by hand because the win has just cleared it. Unlike ResetLevelHandler, a restart from the
  // win panel leaves the count as it is.
  LevelController::resetCounter = 2;
  run.level()->ResetLevelHandlerFromWinScreen();
  EXPECT_EQ(run.store().GetInt("currentRoom"), 1);
  EXPECT_EQ(run.store().GetInt("currentLevelKey"), 1);
  EXPECT_EQ(LevelController::resetCounter, 2);
  EXPECT_TRUE(run.WaitForLevel("1-1", 2 * kSecond));
  // The level that was won had the same scene name, so a level not yet passed shows that a new
  // controller is running.
  EXPECT_FALSE(run.level()->IsLevelPassed());
}

}  // namespace
