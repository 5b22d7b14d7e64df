// The main menu on the real content: Play and its repair of a closed current level, Play past the levels of the
// build, the quit prompt on the back key, a cloud's drift and wrap, and when the Eliminator button is offered.
#include "game/menus/main_menu_controller.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/game.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/main_menu_cloud_controller.h"
#include "game/menus/main_menu_windows.h"
#include "game/menus/message_box_controller.h"
#include "game/menus/quit_game_message.h"
#include "game/shell/constants.h"
#include "game/shell/game_enums.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/utils.h"
#include "tests/game/log_capture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

using game::MainMenuController;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

using testing_support::kSecond;

// The fixture owns no engine: each test, and in the table tests each case, makes its own harness
// and passes it to these helpers, so one case's world and store are gone before the next starts.
// Open must come first, since it sets menu_.
class MainMenuTest : public ::testing::Test {
 protected:
  // Boots straight into the menu; `prepare` writes the store first, as an earlier run would have left it.
  void Open(EngineHarness& h, const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
    // With a prepare step the menu is loaded twice. The first run creates the store, prepare then
    // overwrites its keys, and the second load makes a new menu that reads them. Writing the keys
    // after a single load would be too late for whatever the menu reads at start-up.
    if (prepare) {
      // A first run to make the store (and the game manager's own keys) before the menu reads it.
      ASSERT_TRUE(game::StartRun(h.engine(), {}, std::string("_mainMenu")));
      ASSERT_TRUE(h.StepUntil([&] { return MainMenuController::instance.get() != nullptr; }, kSecond));
      prepare(h.engine().store());
      h.engine().store().Save();
      h.engine().scenes().LoadNow("_mainMenu");
    } else {
      ASSERT_TRUE(game::StartRun(h.engine(), {}, std::string("_mainMenu")));
    }
    // The instance pointer can be set before the controller has started, so both are awaited;
    // tests that look at buttons or messages need the start-up to have run.
    ASSERT_TRUE(h.StepUntil(
        [&] { return MainMenuController::instance.get() != nullptr && MainMenuController::instance->started(); },
        kSecond));
    menu_ = MainMenuController::instance.get();
  }

  static void Click(EngineHarness& h, const std::string& ui) { h.ClickUi(ui); }

  // Sends only the key-down and runs one frame, so the press has been handled when this returns.
  // Whatever the press closes or opens may need further steps, which the callers add.
  static void PressBack(EngineHarness& h) {
    h.engine().input().KeyDown("Escape");
    h.Step();
  }

  static std::string Scene(EngineHarness& h) { return h.engine().scenes().activeSceneName(); }

  // The buttons under Play, whichever of them are offered, sit centred under it, and none covers a torch's flame.
  static void ExpectButtonRowBalancedAndClearOfTheTorches(EngineHarness& h) {
    h.Step(kSecond);  // laid out, and the Eliminator button grown in
    engine::World& world = h.engine().world();
    // Corners 0 and 2 lie diagonally opposite, so their x values are the left and right edges in
    // world units, the same units as the torch positions below.
    const auto span = [](const engine::SceneObject& o) {
      const auto corners = o.GetComponent<engine::RectTransform>()->GetWorldCorners();
      return std::pair{corners[0].x, corners[2].x};
    };
    // Start values far outside the screen, so the first active button replaces both. The size
    // check after the loop ensures they were replaced before the centre is computed.
    float left = 1e9f, right = -1e9f;
    std::vector<std::pair<float, float>> buttons;
    for (engine::SceneObject* button : world.Find("Row")->children()) {
      // A button that is not offered stays in the row as an inactive child. Counting it would
      // shift the expected centre and test a flame against something the player cannot see.
      if (!button->activeInHierarchy()) continue;
      buttons.push_back(span(*button));
      left = std::min(left, buttons.back().first);
      right = std::max(right, buttons.back().second);
    }
    ASSERT_GE(buttons.size(), 2u);
    const auto [playLeft, playRight] = span(*world.Find("Play"));
    // Compares the middle of the whole row with the middle of Play. A row from -3 to 1 has its
    // middle at -1 and fails under a Play centred on 0.
    EXPECT_NEAR((left + right) * 0.5f, (playLeft + playRight) * 0.5f, 0.01f) << buttons.size() << " buttons";
    for (const char* torch : {"mainMenuFire (1)", "mainMenuFire (2)"}) {
      const float x = world.Find(torch)->transform().position().x;
      // Only x is compared, with 0.3 units of room on either side for the flame's width: a button
      // from 1.0 to 2.0 rules out a torch between 0.7 and 2.3.
      for (const auto& [from, to] : buttons)
        EXPECT_FALSE(x > from - 0.3f && x < to + 0.3f) << torch << " behind a button of " << buttons.size();
    }
  }

  // Set by Open and not updated afterwards. Once the menu scene is left or loaded again it points
  // to a destroyed controller, so code after that must go through MainMenuController::instance.
  MainMenuController* menu_ = nullptr;
};

// A level counts as closed when its key is missing from the store. Play must write OPENED for it
// during the first click, which is checked before the scene changes.
TEST_F(MainMenuTest, PlayOpensAClosedCurrentLevelAndStartsIt) {
  EngineHarness h;
  Open(h, [](engine::KeyValueStore& store) {
    store.SetInt(game::Constants::CURRENT_ROOM, 1);
    store.SetInt(game::Constants::CURRENT_LEVEL_KEY, 3);
    store.DeleteKey(game::Constants::LevelKey(1, 3));
  });
  Click(h, "Play");
  EXPECT_EQ(h.engine().store().GetInt(game::Constants::LevelKey(1, 3)), static_cast<int>(game::LevelState::OPENED));
  Click(h, "Play");  // a second press while the cover fades in starts nothing more
  ASSERT_TRUE(h.StepUntil([&] { return Scene(h) == "1-3"; }, 3 * kSecond)) << "still on " << Scene(h);
  EXPECT_EQ(MainMenuController::instance.get(), nullptr) << "the menu is gone with its scene";
}

// Covers both ways to stand past the end of the build: a whole room without levels, and a level
// number beyond the room's last. In both, Play shows a message box instead of loading a scene, and
// the box's button leads to the level selector.
TEST_F(MainMenuTest, PlayPastTheLevelsOfTheBuildSaysMoreAreComingAndLeadsToTheLevelsOnWithTheMusic) {
  struct Case {
    const char* name;
    int room, level;
    int selectorRoom;  // the room the player can play, where the selector opens
  };
  // Rooms grow levels one by one: the first room without any, and room 1's last level, are read from the build.
  int unbuilt = 2, roomOne = 0;
  {
    // This engine is made just to read the scene list and is not started. The braces destroy it
    // before the first case makes its own harness.
    EngineHarness probe;
    while (game::GameManager::RoomInBuild(unbuilt))
      ++unbuilt;
    roomOne = game::Utils::CountLevels(probe.engine().scenes().buildScenes()).roomsWithLevelCount[1];
  }
  // With 12 levels in room 1 and none in room 2, the cases are room 2 level 1 and room 1 level 13,
  // and both lead to the selector on room 1.
  const Case cases[] = {{"the room before finished, so a room the build lacks is current", unbuilt, 1, unbuilt - 1},
                        {"past room 1's levels", 1, roomOne + 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineHarness h;
    Open(h, [&](engine::KeyValueStore& store) {
      store.SetInt(game::Constants::RoomKey(c.room), static_cast<int>(game::RoomState::OPENED));
      store.SetInt(game::Constants::CURRENT_ROOM, c.room);
      store.SetInt(game::Constants::CURRENT_LEVEL_KEY, c.level);
    });
    // Made after Open, so start-up messages are not counted, and declared after the harness, so
    // the old logger is back before the engine is torn down.
    test::LogCapture log;
    Click(h, "Play");
    // Searches by object name because other message boxes may share the controller type. It is a
    // lambda so that the world is searched at the moment of the check.
    const auto box = [&]() -> game::MessageBoxController* {
      for (auto* b : h.engine().world().FindObjectsOfType<game::MessageBoxController>())
        if (b->object().name() == "LevelsComingMessage") return b;
      return nullptr;
    };
    ASSERT_NE(box(), nullptr) << "the player is told";
    // Leaves a full second for a wrongly requested scene load to show itself before the scene name
    // and the store are checked.
    h.Step(kSecond);
    EXPECT_EQ(Scene(h), "_mainMenu");
    EXPECT_FALSE(h.engine().store().HasKey(game::Constants::LevelKey(c.room, c.level)))
        << "a level the build lacks is not opened";
    EXPECT_TRUE(game::InitGame::Instance->musicAS->isPlaying()) << "the menu music goes on";
    Click(h, "OkButton");
    ASSERT_TRUE(h.StepUntil([&] { return Scene(h) == "_levelSelector"; }, 2 * kSecond)) << "still on " << Scene(h);
    EXPECT_EQ(game::LevelSelectorController::room, c.selectorRoom) << "the room the player can play";
    EXPECT_TRUE(game::InitGame::Instance->musicAS->isPlaying());
    // The streamed front() is evaluated only when the expectation fails, which means the list has
    // an entry; it is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << "nothing asked for a missing scene: " << log.errors().front();
  }
}

TEST_F(MainMenuTest, BackKeyOpensTheQuitPromptWhichClosesAgainOrQuits) {
  EngineHarness h;
  Open(h);
  // Counts prompts in the world instead of trusting the menu's own pointer, so a second prompt
  // opened by mistake would be noticed too.
  const auto prompts = [&] { return h.engine().world().FindObjectsOfType<game::QuitGameMessage>().size(); };
  PressBack(h);
  ASSERT_NE(menu_->_closeGamePanel.get(), nullptr);
  h.Step(kSecond);
  EXPECT_EQ(prompts(), 1u) << "the key that opened the prompt must not also close it";

  PressBack(h);
  h.Step();
  EXPECT_EQ(prompts(), 0u) << "the back key closes the prompt";
  EXPECT_EQ(menu_->_closeGamePanel.get(), nullptr);
  EXPECT_FALSE(h.engine().app().quitRequested());

  PressBack(h);
  h.Step(kSecond);
  ASSERT_EQ(prompts(), 1u) << "and opens it again";
  Click(h, "Close");
  h.Step();
  EXPECT_EQ(prompts(), 0u) << "so does its close button";

  PressBack(h);
  h.Step(kSecond);
  // Written without a Save, so the value can reach the disk only if the Yes button saves the
  // store. The second KeyValueStore below opens the same file to read what was really written.
  h.engine().store().SetInt("unsaved", 7);
  Click(h, "Yes");
  EXPECT_TRUE(h.engine().app().quitRequested());
  engine::KeyValueStore onDisk(h.dataDir() / "prefs.sqlite");
  EXPECT_EQ(onDisk.GetInt("unsaved"), 7) << "the store is saved before the quit";
}

TEST_F(MainMenuTest, CloudDriftsToItsEndAndStartsAgainFromTheLeft) {
  EngineHarness h;
  Open(h);
  engine::SceneObject& cloud = h.engine().world().CreateObject("TestCloud");
  cloud.transform().SetPosition({1, 3, 0});
  auto& drift = cloud.AddComponent<game::MainMenuCloudController>();
  drift.minX = -2;
  drift.maxX = 2;
  // Equal limits leave the random draw a single result, which makes the positions below exact:
  // half a second from x = 1 gives 1.5, and y must not change.
  drift._minSpeed = drift._maxSpeed = 2;  // 1 unit a second once halved
  h.Step(kSecond / 2 + 1);
  EXPECT_NEAR(cloud.transform().position().x, 1.5f, 0.05f);
  EXPECT_FLOAT_EQ(cloud.transform().position().y, 3);
  h.Step(kSecond);  // reaches 2 after one second, jumps to -2 and drifts on
  EXPECT_NEAR(cloud.transform().position().x, -1.5f, 0.05f);
  EXPECT_FLOAT_EQ(cloud.transform().position().y, 3);
}

TEST_F(MainMenuTest, TheMenuAnimationStartsBothLogoShakes) {
  EngineHarness h;
  Open(h);
  // The multiplication comes first on purpose: 13 / 10 alone is 1 in integer arithmetic, which
  // would shorten the wait from 1.3 s to 1 s.
  h.Step(kSecond * 13 / 10);
  // The tween names and the objects are paired crosswise: logoWobbik carries shakeMonstersTween
  // and logoMonsters carries shakeWobbikTween. A lookup with the other pairing would ask for a
  // tween under a name that object is not expected to have.
  EXPECT_TRUE(engine::Tween::IsTweening(menu_->logoWobbik.get(), "shakeMonstersTween"));
  EXPECT_TRUE(engine::Tween::IsTweening(menu_->logoMonsters.get(), "shakeWobbikTween"));
  EXPECT_TRUE(menu_->IsCallPending("ShakeLogoWobbikRepeat")) << "each shake comes back after a while";
}

TEST_F(MainMenuTest, AWindowLightsUpCyclesItsDrawnTimesGoesOutAndComesBack) {
  EngineHarness h;
  Open(h);
  engine::SceneObject* window = h.engine().world().Find("mainMenuWindow (1)");
  ASSERT_NE(window, nullptr);
  auto* clip = window->GetComponent<game::MainMenuWindows>();
  engine::SceneObject* rig = window->FindChild("mainMenuWindow");
  ASSERT_NE(rig, nullptr);
  // The rig's parts are told apart by child name and shown or hidden through their renderers, so
  // the enabled flag tells what is visible: part 0 is the light and part 1 the head.
  const auto shown = [&](const char* part) {
    return rig->FindChild(part)->GetComponent<engine::SpriteRenderer>()->enabled();
  };
  const auto lit = [&] { return shown("0"); };
  const auto head = [&] { return shown("1"); };
  EXPECT_FALSE(lit()) << "dark at first";
  // 3 or 4 s, then 3 to 10 s more.
  ASSERT_TRUE(h.StepUntil(lit, 14 * kSecond + 10));
  // The two shortest waits add up to 3 + 3 = 6 s, so a light seen earlier would mean that one of
  // them was skipped.
  EXPECT_GE(h.engine().time().frameCount, 6u * kSecond);
  // Kept while the clip is running, because the controller may hold a newly drawn number by the
  // time the frames are compared.
  const int cycles = clip->_randomCycleDuration;
  ASSERT_TRUE(h.StepUntil(head, kSecond));
  int headFrames = 0;
  // The 60 s limit ends the loop if the head never disappears; the frame comparison below then
  // fails instead of the test hanging.
  while (head() && headFrames < 60 * kSecond) {
    h.Step();
    ++headFrames;
  }
  const float clipFrames = 24.0f * static_cast<float>(cycles);
  // Turns engine steps into clip frames, 24 to a cycle. If a clip frame lasted 6 steps, 3 cycles
  // would be 72 clip frames, or 432 steps; the tolerance of 2 covers the edges where the head
  // appears and goes.
  EXPECT_NEAR(headFrames / (clip->delayBetweenFrames * kSecond), clipFrames, 2) << cycles << " cycles";
  ASSERT_TRUE(h.StepUntil([&] { return !lit(); }, kSecond)) << "the end sequence puts the light out";
  EXPECT_GE(clip->_randomCycleDuration, 2);
  EXPECT_LE(clip->_randomCycleDuration, 5);
  // The expected timeout also uses up time: 3 s less 30 steps here and 4 s plus 60 steps below let
  // the light return up to 7 s plus 30 steps after it went out.
  EXPECT_FALSE(h.StepUntil(lit, 3 * kSecond - 30)) << "rests at least 3 s";
  EXPECT_TRUE(h.StepUntil(lit, 4 * kSecond + 60)) << "and comes on again within 7 s";
}

// The presses of the hidden debug unlock, one letter each: e the enabler area, 1-4 the ordered areas, r reset.
struct DebugCase {
  const char* what;
  const char* presses;
  bool canUseCheats;
  bool debugOn;
};

// Eight enabler presses and then areas 1 to 4 in order arm the unlock, but it takes effect only
// when the options panel closes. Each failing case changes one thing in that sequence or in the
// permission.
TEST_F(MainMenuTest, HiddenDebugUnlockNeedsTheWholeSequenceInOrderThenTheOptionsPanelClosing) {
  const DebugCase cases[] = {
      {"the whole sequence", "eeeeeeee1234", true, true},
      {"cheats not allowed in this build", "eeeeeeee1234", false, false},
      {"one enabler press short", "eeeeeee1234", true, false},
      {"a step out of order", "eeeeeeee1324", true, false},
      {"reset before the options", "eeeeeeee1234r", true, false},
  };
  for (const DebugCase& c : cases) {
    SCOPED_TRACE(c.what);
    EngineHarness h;
    Open(h);
    // A static flag that outlives the harness, so each case sets it anew, after the boot and
    // before the first press.
    game::InitGame::CANUSECHEATS = c.canUseCheats;
    for (const char* p = c.presses; *p; ++p) {
      switch (*p) {
        case 'e':
          menu_->pressDebugEnablerHandler();
          break;
        case '1':
          menu_->pressDebug1();
          break;
        case '2':
          menu_->pressDebug2();
          break;
        case '3':
          menu_->pressDebug3();
          break;
        case '4':
          menu_->pressDebug4();
          break;
        default:
          menu_->nulldebugpresses();
          break;
      }
    }
    // Read before the panel closes, because closing after a failed unlock turns the logo white
    // again and closing after a good one loads a new menu.
    const engine::Color logo = menu_->logoGameIMG->color();
    menu_->CloseOptionsController();
    EXPECT_EQ(game::InitGame::DEBUG, c.debugOn);
    if (c.debugOn) {
      EXPECT_EQ(logo.r, 0.0f) << "the last step turns the logo black";
      // The old menu_ serves here only as an address to tell the new controller from the old one;
      // it is not used again in this branch.
      ASSERT_TRUE(h.StepUntil(
          [&] { return MainMenuController::instance && MainMenuController::instance.get() != menu_; }, kSecond))
          << "the menu loads again, now with its debug buttons";
      EXPECT_NE(h.engine().world().Find("ClearProgress"), nullptr);
    } else {
      EXPECT_EQ(menu_->debugEnablerPressCount, 0) << "a failed unlock starts over";
      EXPECT_EQ(menu_->logoGameIMG->color().g, 1.0f) << "and the logo is white again";
    }
  }
}

// Levels 1-1 .. 1-12 are real; room 2 gets stand-ins so that 50 skulls can be earned at all.
struct EliminatorCase {
  const char* what;
  int levelsWithThreeSkulls;  // counted through 1-1..1-12, then 2-1..
  int extraSkulls;            // one more level passed with this many skulls (0: none)
  bool playedBefore;
  bool shown;
  bool message;
};

// Skulls are written as level states: 16 levels with three give 48, and one more with 1 or 2 makes
// 49 or 50, the two sides of the limit. The last case has just 3 skulls and gets the button
// through the stored opened key, without the message.
TEST_F(MainMenuTest, EliminatorButtonIsOfferedOnlyOnceUnlockedAndItsMessageShowsOnce) {
  const EliminatorCase cases[] = {
      {"a new player", 0, 0, false, false, false},
      {"49 skulls", 16, 1, false, false, false},
      {"50 skulls", 16, 2, false, true, true},
      {"an Eliminator level passed, few skulls", 1, 0, true, true, false},
  };
  // The game's own content and scene list, with stand-in levels of room 2 added to the list.
  TempDir content;
  // Works on a copy, since the scene list is rewritten below and the real content must stay as it
  // is for other tests.
  std::filesystem::copy(GRUMBLENOOK_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
  nlohmann::json project = nlohmann::json::parse(testing_support::ReadBytes(content.path() / "project.json"));
  for (int level = 1; level <= 8; ++level) {
    const std::string scene = "scenes/2-" + std::to_string(level) + ".json";
    project["scenes"].push_back(scene);
    testing_support::WriteBytes(content.path() / scene, R"({"objects": [{"name": "Level"}]})");
  }
  testing_support::WriteBytes(content.path() / "project.json", project.dump(2));
  for (const EliminatorCase& c : cases) {
    SCOPED_TRACE(c.what);
    HarnessOptions options;
    options.content = content.path();
    EngineHarness h(options);
    Open(h, [&](engine::KeyValueStore& store) {
      int n = 0;
      const auto key = [&] {
        // Maps a running number to a level: n = 11 is 1-12, n = 12 is 2-1 and n = 16 is 2-5. The
        // lambda reads n by reference, so after the loop it names the next unused level.
        return n < 12 ? game::Constants::LevelKey(1, n + 1) : game::Constants::LevelKey(2, n - 11);
      };
      for (; n < c.levelsWithThreeSkulls; ++n)
        store.SetInt(key(), static_cast<int>(game::LevelState::PASSED_3));
      // Relies on the PASSED states being consecutive: 2 extra skulls give PASSED_1 + 1.
      if (c.extraSkulls > 0) store.SetInt(key(), static_cast<int>(game::LevelState::PASSED_1) + c.extraSkulls - 1);
      if (c.playedBefore) store.SetInt(game::Constants::ELIMINATTOR_WAS_OPENED, 1);
    });
    EXPECT_EQ(menu_->eliminatorButton->activeSelf(), c.shown);
    ExpectButtonRowBalancedAndClearOfTheTorches(h);
    EXPECT_EQ(menu_->eliminatorMessageShown(), c.message);
    if (!c.message) continue;
    EXPECT_EQ(h.engine().store().GetInt(game::Constants::NO_NEED_TO_CHECK_ELIMINATOR_MESSAGE_KEY), 1);
    EXPECT_FALSE(menu_->closeEliminatorMessageButton->activeSelf()) << "the close button waits 5 s";
    PressBack(h);
    EXPECT_EQ(menu_->_closeGamePanel.get(), nullptr) << "no quit prompt over the message";
    // Loads the menu again on the same store, where the key checked above now suppresses the
    // message although the skulls are still there.
    h.engine().scenes().LoadNow("_mainMenu");
    ASSERT_TRUE(h.StepUntil([&] { return MainMenuController::instance && MainMenuController::instance->started(); },
                            kSecond));
    EXPECT_FALSE(MainMenuController::instance->eliminatorMessageShown()) << "told once only";
  }
}

}  // namespace
