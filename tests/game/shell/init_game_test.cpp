// The root object on the real boot scene: the level tables and the camera it sets up, pausing game time, its
// one delayed-call slot, the application being sent away during a level, the real-time seconds counter, and a
// second copy of the boot scene that must not take over.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/game.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/gdpr.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using game::GameManager;
using game::GameState;
using game::InitGame;
using game::LevelController;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

void Post(const char* notification) {
  game::NotificationCenter::getI().postNotification(notification);
}

// The world owns the object this creates, and callers get only a reference. A test that wants the
// level gone destroys its object through the engine.
LevelController& AddLevelController(engine::Engine& engine) {
  return engine.world().CreateObject("Level").AddComponent<LevelController>();
}

// A booted game sitting on its first screen, where tests may add objects of their own (objects made before
// the first scene change would go with the boot scene).
class InitGameTest : public ::testing::Test {
 protected:
  // Boots the whole game and steps it until the consent screen is the active scene. A failed
  // ASSERT here makes the framework skip the test body, so tests can use root_ without checking it
  // for null.
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(harness_.engine(), {}, std::nullopt));
    ASSERT_TRUE(harness_.StepUntil([&] { return harness_.engine().scenes().activeSceneName() == "_GDPR"; }, 5));
    root_ = InitGame::Instance.get();
    ASSERT_NE(root_, nullptr);
  }

  engine::Time& time() { return harness_.engine().time(); }

  // The leading :: is needed because this member hides the free function of the same name inside
  // the class.
  LevelController& AddLevelController() { return ::AddLevelController(harness_.engine()); }

  EngineHarness harness_;
  // Not owned. It points into the world held by harness_ and is set once SetUp has booted the
  // game.
  InitGame* root_ = nullptr;
};

TEST_F(InitGameTest, PauseAndResumeNotificationsStopAndRestartGameTime) {
  Post(game::Constants::PAUSE_COUNTER_NOTIFY);
  // No step is taken after the notification, so the time scale must change during the post itself
  // and not on the next frame.
  EXPECT_EQ(time().timeScale, 0.0f);
  EXPECT_TRUE(InitGame::isPaused);
  const double frozen = time().time;
  harness_.Step(30);
  // Exact equality is right here: at scale 0 each step adds nothing, so there is no rounding to
  // allow for.
  EXPECT_EQ(time().time, frozen);

  Post(game::Constants::RESUME_COUNTER_NOTIFY);
  EXPECT_EQ(time().timeScale, 1.0f);
  EXPECT_FALSE(InitGame::isPaused);
  harness_.Step(30);
  // Thirty steps at sixty per second make 0.5 seconds. The tolerance absorbs the rounding of
  // adding up thirty small steps.
  EXPECT_NEAR(time().time, frozen + 0.5, 1e-6);
}

// The delay of 0.5 seconds is 30 steps. The test looks at 29 steps (0 calls) and at 31 (1 call),
// leaving a step on either side so that rounding of the summed time cannot decide the result. The
// last 120 steps show that the call does not repeat.
TEST_F(InitGameTest, InvokeCallRunsOnceAfterItsDelayInGameTime) {
  int calls = 0;
  root_->InvokeCall([&] { ++calls; }, 0.5f);
  harness_.Step(29);
  EXPECT_EQ(calls, 0);
  harness_.Step(2);
  EXPECT_EQ(calls, 1);
  harness_.Step(120);
  EXPECT_EQ(calls, 1);
}

// Each InvokeCall schedules its own firing, but both share one stored action. The second call
// replaces the first action before any time passes, so the firings at 0.2 and 0.4 seconds both run
// the second one: first stays 0 and second reaches 2. Sixty steps, one second, cover both delays.
TEST_F(InitGameTest, InvokeCallHasOneSlotThatTheLastCallFills) {
  int first = 0, second = 0;
  root_->InvokeCall([&] { ++first; }, 0.2f);
  root_->InvokeCall([&] { ++second; }, 0.4f);
  harness_.Step(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2) << "both scheduled calls run the action stored last";
}

TEST_F(InitGameTest, InvokeCallWaitsWhileGameTimeIsStopped) {
  int calls = 0;
  Post(game::Constants::PAUSE_COUNTER_NOTIFY);
  // Scheduled while time is already stopped: 120 steps are two real seconds, far beyond the 0.1
  // second delay, yet nothing runs. After the resume the delay needs about 6 steps, so 8 are
  // enough.
  root_->InvokeCall([&] { ++calls; }, 0.1f);
  harness_.Step(120);
  EXPECT_EQ(calls, 0);
  Post(game::Constants::RESUME_COUNTER_NOTIFY);
  harness_.Step(8);
  EXPECT_EQ(calls, 1);
}

TEST_F(InitGameTest, ApplicationPauseStopsTimeOnlyInARunningLevel) {
  // One row is one situation at the moment the application is sent away. Time stops only when a
  // level exists and the state is LEVEL; the "no level" row keeps the state at LEVEL to show that
  // the state alone is not enough. The last row starts at scale 0 and must still be at 0 after the
  // return, so coming back does not undo the pause menu's stop.
  struct Case {
    const char* name;
    bool level;
    GameState state;
    bool pausedByMenu;  // game time already stopped through the pause notification
    float scaleWhileAway, scaleAfterReturn;
  };
  const Case cases[] = {
      {"running level", true, GameState::LEVEL, false, 0.0f, 1.0f},
      {"no level", false, GameState::LEVEL, false, 1.0f, 1.0f},
      {"main menu", true, GameState::MAIN_MENU, false, 1.0f, 1.0f},
      {"boss level", true, GameState::BOSS_LEVEL, false, 1.0f, 1.0f},
      {"winning", true, GameState::WINNING, false, 1.0f, 1.0f},
      {"pause menu open", true, GameState::PAUSE, true, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* level = nullptr;
    if (c.level) {
      level = &AddLevelController().object();
      harness_.Step();  // the level starts (and says it is running) before the state under test is set
    }
    GameManager::Instance().gameState = c.state;
    if (c.pausedByMenu) Post(game::Constants::PAUSE_COUNTER_NOTIFY);

    harness_.engine().SetApplicationPaused(true);
    EXPECT_EQ(time().timeScale, c.scaleWhileAway);
    harness_.Step();
    harness_.engine().SetApplicationPaused(false);
    EXPECT_EQ(time().timeScale, c.scaleAfterReturn);

    // All rows share one harness, so each must undo its changes. This brings the scale back to 1
    // after the pause menu row, which ends at 0.
    Post(game::Constants::RESUME_COUNTER_NOTIFY);
    if (level) harness_.engine().Destroy(level);
    harness_.Step();
    // The step above lets the destroyed level go. If it were still registered, the next row, such
    // as "no level" right after "running level", would be tested with a level present.
    ASSERT_FALSE(LevelController::levelController);
  }
}

TEST_F(InitGameTest, ResumeWithLevelCheckLeavesAPauseMenuPaused) {
  struct Case {
    const char* name;
    bool withCheck, level;
    GameState state;
    bool resumes;
  };
  const Case cases[] = {
      {"unchecked", false, false, GameState::PAUSE, true},
      {"checked in a level", true, true, GameState::LEVEL, true},
      {"checked with the pause menu open", true, true, GameState::PAUSE, false},
      {"checked outside a level", true, false, GameState::LEVEL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* level = c.level ? &AddLevelController().object() : nullptr;
    // No step runs between adding the level and the resume, so the state set here is the one
    // ResumeGameFunc sees.
    GameManager::Instance().gameState = c.state;
    root_->PauseGameFunc();
    ASSERT_EQ(time().timeScale, 0.0f);
    root_->ResumeGameFunc(c.withCheck);
    EXPECT_EQ(time().timeScale, c.resumes ? 1.0f : 0.0f);
    EXPECT_EQ(InitGame::isPaused, !c.resumes);

    // The unchecked resume restarts time whatever the state, which resets the rows that were meant
    // to stay paused before the next one begins.
    root_->ResumeGameFunc(false);
    if (level) harness_.engine().Destroy(level);
    harness_.Step();
  }
}

TEST_F(InitGameTest, SecondsOnALevelAreRealSecondsEvenWhilePaused) {
  harness_.Step(30);  // half-way between two ticks of the root's one-second routine
  AddLevelController();
  ASSERT_EQ(LevelController::secondsSpentOnLevel, 0);
  Post(game::Constants::PAUSE_COUNTER_NOTIFY);
  // Starting half-way between ticks keeps each reading about half a second away from a tick: ticks
  // fall near 0.5, 1.5, 2.5 and 3.5 seconds, which gives 4. Six more seconds give 10, so the
  // paused time counts in full.
  harness_.Step(60 * 4);
  EXPECT_EQ(LevelController::secondsSpentOnLevel, 4);
  Post(game::Constants::RESUME_COUNTER_NOTIFY);
  harness_.Step(60 * 6);
  EXPECT_EQ(LevelController::secondsSpentOnLevel, 10);
}

// The real content with a build of our own: the start-up scenes, a main menu, room levels 1-1, 9-1 and 9-4,
// and one Eliminator level. The added scenes are empty stand-ins (1-1 has a level controller).
class InitGameContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ = temp_.path() / "content";
    testing_support::CopyGameContentWithScenes(
        content_, {
                      {"scenes/_mainMenu.json", R"({"name": "Menu"})"},
                      {"scenes/1-1.json", R"({"name": "Level", "components": [{"type": "LevelController"}]})"},
                      {"scenes/9-1.json", R"({"name": "Level"})"},
                      {"scenes/9-4.json", R"({"name": "Level"})"},
                      {"scenesEliminator/E1.json", R"({"name": "Level"})"},
                  });
  }

  // With a dataDir, two harnesses given the same directory share stored values, which is how a
  // second launch is played.
  HarnessOptions Options(const fs::path& dataDir = {}) const {
    HarnessOptions options;
    options.content = content_;
    options.dataDir = dataDir;
    return options;
  }

  // Holds the directory that content_ lies in. Harnesses are locals of the test bodies, so they
  // are gone before it is.
  TempDir temp_;
  fs::path content_;
};

TEST_F(InitGameContentTest, RootCountsTheBuildsLevelsAndFitsTheCamera) {
  HarnessOptions options = Options();
  options.app.screenWidth = 1024;
  options.app.screenHeight = 768;
  EngineHarness harness(options);
  ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
  InitGame* root = InitGame::Instance.get();
  ASSERT_NE(root, nullptr);
  // The value for a room is its highest level number, not its number of scenes: room 9 has only
  // 9-1 and 9-4 but gives 4. The total below does count scenes, 1-1, 9-1 and 9-4, and leaves the
  // Eliminator level to its own counter.
  EXPECT_EQ(root->roomsWithLevelCount, (std::map<int, int>{{1, 1}, {9, 4}}));
  EXPECT_EQ(root->cannonLevelCount, 3);
  EXPECT_EQ(root->eliminatorLevelCount, 1);

  engine::Camera* camera = InitGame::cameraGame.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->object(), root->object().FindChild("Camera"));
  // The scene's size of 4.61 times 4/3 is 6.146667; 4/3 is the ratio of a 16:9 screen to this 4:3
  // one.
  EXPECT_NEAR(camera->orthographicSize, 6.146667f, 1e-4f);
}

TEST_F(InitGameContentTest, ASecondRootStaysInert) {
  HarnessOptions options = Options();
  options.app.screenWidth = 1024;  // the first root fits its camera to 6.147; the scene file says 4.61
  options.app.screenHeight = 768;
  EngineHarness harness(options);
  auto& engine = harness.engine();
  ASSERT_TRUE(game::StartRun(engine, {}, std::nullopt));
  harness.Step(30);
  ASSERT_EQ(engine.scenes().activeSceneName(), "_GDPR");
  InitGame* first = InitGame::Instance.get();
  const engine::SlotId firstCamera = InitGame::cameraGame.slotId();

  ASSERT_TRUE(engine.scenes().LoadNow("_boot"));
  auto roots = engine.world().FindObjectsOfType<InitGame>();
  ASSERT_EQ(roots.size(), 2u);
  // The search result is not assumed to be in creation order, so the second root is picked as the
  // one that is not first.
  InitGame* second = roots[0] == first ? roots[1] : roots[0];
  EXPECT_EQ(InitGame::Instance.get(), first);
  EXPECT_EQ(InitGame::cameraGame.slotId(), firstCamera);
  EXPECT_TRUE(second->roomsWithLevelCount.empty()) << "it does not count";
  EXPECT_EQ(second->cannonLevelCount, 0);
  auto* secondCamera = second->object().FindChild("Camera")->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(secondCamera->orthographicSize, 4.61f) << "it does not fit its camera";
  EXPECT_EQ(engine.scenes().activeSceneName(), "_boot");
  // One step gives the second root the chance to switch scenes, which the check before it could
  // not show.
  harness.Step();
  EXPECT_EQ(engine.scenes().activeSceneName(), "_boot") << "it chooses no first screen";

  // Still one pause and one resume, from the first root.
  Post(game::Constants::PAUSE_COUNTER_NOTIFY);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  Post(game::Constants::RESUME_COUNTER_NOTIFY);
  EXPECT_EQ(engine.time().timeScale, 1.0f);

  // One seconds counter, not two.
  AddLevelController(engine);
  // Three seconds must give 3; a second counter running alongside would push the total to about
  // twice that.
  harness.Step(60 * 3);
  EXPECT_EQ(LevelController::secondsSpentOnLevel, 3);

  // It is not kept across loads either.
  ASSERT_TRUE(engine.scenes().LoadNow("_GDPR"));
  // Destroyed objects are flushed before counting, so that the second root, which left with its
  // scene, is not found again.
  engine.world().FlushDestroyed();
  EXPECT_EQ(engine.world().FindObjectsOfType<InitGame>().size(), 1u);
  EXPECT_EQ(InitGame::Instance.get(), first);
}

// From launch to play. The logo's animation is what hands over to the next screen; the debug mode hands over
// at once, which is how these runs get past it.
TEST_F(InitGameContentTest, FirstLaunchGoesFromConsentToTheFirstLevelAndLaterOnesToTheMenu) {
  // Declared outside both blocks so that the stored consent outlives the first harness, which is
  // shut down before the second opens the same directory.
  TempDir data;
  auto StepTo = [](EngineHarness& h, const std::string& scene) {
    return h.StepUntil([&] { return h.engine().scenes().activeSceneName() == scene; }, 120);
  };
  {
    EngineHarness harness(Options(data.path()));
    ASSERT_TRUE(game::StartRun(harness.engine(), {.debug = true}, std::nullopt));
    ASSERT_TRUE(StepTo(harness, "_GDPR"));
    harness.Step();  // the consent screen starts
    auto screens = harness.engine().world().FindObjectsOfType<game::GDPR>();
    ASSERT_EQ(screens.size(), 1u);
    screens.front()->OkPressedHandler();
    ASSERT_TRUE(StepTo(harness, "_QuorvaneLogo"));
    EXPECT_TRUE(StepTo(harness, "1-1")) << "the first level starts at once, without the menu; ended in "
                                        << harness.engine().scenes().activeSceneName();
  }
  {
    EngineHarness harness(Options(data.path()));
    ASSERT_TRUE(game::StartRun(harness.engine(), {.debug = true}, std::nullopt));
    ASSERT_TRUE(StepTo(harness, "_QuorvaneLogo")) << "consent was stored by the first launch";
    EXPECT_TRUE(StepTo(harness, "_mainMenu"))
        << "a later launch shows the menu; ended in " << harness.engine().scenes().activeSceneName();
  }
}

TEST_F(InitGameContentTest, PrisonBuildGoesFromTheLogoToTheMenu) {
  EngineHarness harness(Options());
  ASSERT_TRUE(game::StartRun(harness.engine(), {.debug = true, .prisonBuild = true}, std::nullopt));
  // Checked before any step, with no earlier launch to have stored it: the start of a prison build
  // sets the key itself, so no consent press is needed on the way to the menu.
  EXPECT_TRUE(harness.engine().store().HasKey(game::Constants::CONSENT_PANEL_SHOWN_KEY));
  EXPECT_TRUE(harness.StepUntil([&] { return harness.engine().scenes().activeSceneName() == "_mainMenu"; }, 120))
      << "ended in " << harness.engine().scenes().activeSceneName();
}

}  // namespace
