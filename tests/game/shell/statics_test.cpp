// Two engines in a row in one process, as the tests run them: whatever the first leaves in the game's statics, the
// second starts as a fresh launch does.
#include "game/shell/statics.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/actors/fire_controller.h"
#include "game/actors/flying_thing.h"
#include "game/actors/monstr_controller.h"
#include "game/actors/piece_controller.h"
#include "game/clips/animations_storage.h"
#include "game/clips/static_movie_clip.h"
#include "game/game.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/level_controller.h"
#include "game/level/level_ui_controller.h"
#include "game/localization/localization.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/main_menu_saw_movie_clip.h"
#include "game/menus/pause_menu_controller.h"
#include "game/menus/room_selector_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/gdpr.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"

namespace game {
namespace {

// Used by this test for both the registration and the post, so a count on the listener can only
// come from here.
constexpr const char* kStaticsTestNotification = "STATICS_TEST_NOTIFY";

// A plain object without tracking, so the bus cannot tell whether it is alive; only an emptied bus
// stops the calls.
struct BusListener {
  int heard = 0;
  void Hear(engine::SceneObject*) { ++heard; }
};

TEST(StaticsTest, ASecondEngineStartsWithEveryStaticAtItsValueAtProgramStart) {
  // Declared outside both engines, because the bus is posted to while each of them exists.
  BusListener listener;
  struct Static {
    const char* name;
    // True while the static has its starting value. Each check runs twice: it must be false at the
    // end of the first engine's run and true once the second engine exists.
    std::function<bool()> atStart;
  };
  // A static added to the game needs a row here and something in the first run that changes it; a
  // row left unchanged fails the check inside the block below.
  const Static statics[] = {
      {"the game manager", [] { return !GameManager::inited; }},
      {"GameManager::openedLevelType", [] { return GameManager::openedLevelType == OPENED_LEVEL::CANNON; }},
      {"GameManager::storedSecondsSinceStartup", [] { return GameManager::storedSecondsSinceStartup == 0; }},
      {"the notification bus",
       [&] {
         // Zeroed on each run, since the check in the first engine leaves a count of one that
         // would otherwise spoil the check in the second.
         listener.heard = 0;
         NotificationCenter::getI().postNotification(kStaticsTestNotification);
         return listener.heard == 0;
       }},
      {"InitGame::isPaused", [] { return !InitGame::isPaused; }},
      {"InitGame::DEBUG", [] { return !InitGame::DEBUG; }},
      {"InitGame::CANUSECHEATS", [] { return InitGame::CANUSECHEATS; }},
      {"InitGame::forcePrisonBuild", [] { return !InitGame::forcePrisonBuild; }},
      {"GDPR::gdprWasShown", [] { return !GDPR::gdprWasShown; }},
      {"the language", [] { return Utils::appLanguage().empty(); }},
      {"the clip store",
       [] { return AnimationsStorage::loadedAnimations().empty() && AnimationsStorage::groupedSprites().empty(); }},
      {"MainMenuController::debugShowEliminatorMessage",
       [] { return !MainMenuController::debugShowEliminatorMessage; }},
      {"MainMenuSawMovieClip::uiOverManuPresent", [] { return !MainMenuSawMovieClip::uiOverManuPresent; }},
      {"LevelSelectorController::room", [] { return LevelSelectorController::room == 1; }},
      {"RoomSelectorController::needShiftToNextRoom", [] { return !RoomSelectorController::needShiftToNextRoom; }},
      {"RoomSelectorController::openingRoomSelectorFromMenu",
       [] { return RoomSelectorController::openingRoomSelectorFromMenu; }},
      {"RoomSelectorController::openingFromVideo", [] { return !RoomSelectorController::openingFromVideo; }},
      {"RoomSelectorController::roomNeedToOpenFromVideo",
       [] { return RoomSelectorController::roomNeedToOpenFromVideo == 0; }},
      {"LevelController::levelController", [] { return !LevelController::levelController; }},
      {"LevelController::secondsSpentOnLevel", [] { return LevelController::secondsSpentOnLevel == 0; }},
      {"LevelController::resetCounter", [] { return LevelController::resetCounter == 0; }},
      {"LevelUIController::pauseButtonHide", [] { return !LevelUIController::pauseButtonHide; }},
      {"PauseMenuController::shakeResetAndSkipButtons",
       [] { return !PauseMenuController::shakeResetAndSkipButtons; }},
      {"StaticMovieClip::orderStatic", [] { return StaticMovieClip::orderStatic == 0; }},
      {"PieceController::order", [] { return PieceController::order == 0; }},
      {"MonstrController::order", [] { return MonstrController::order == 0; }},
      {"CannonBallController::order", [] { return CannonBallController::order == 0; }},
      {"FireController::order", [] { return FireController::order == 0; }},
      {"FlyingThingController::order", [] { return FlyingThingController::order == 0; }},
  };
  {
    // The inner block destroys this engine before the second is built, so the two never exist
    // together.
    testing_support::EngineHarness first;
    // DEBUG and forcePrisonBuild are not set by hand below, so it is this run that has to move
    // them off their starting values.
    ASSERT_TRUE(StartRun(first.engine(), {.debug = true, .prisonBuild = true}, "1-4"));
    // The handle fills once the level is up; the steps after it would otherwise be spent on the
    // way there, and the order counters would still be zero.
    ASSERT_TRUE(first.StepUntil([] { return bool(LevelController::levelController); }, 600));
    first.Step(90);  // the level plays: clips stack their sorting orders, the clip store and the language fill
    // What a level does not reach, set as the screens that own it do.
    NotificationCenter::getI().addCallback(kStaticsTestNotification,
                                           NotificationCenter::Callback::Bind(&listener, &BusListener::Hear));
    // Each value from here on must differ from the one its row tests for: the room starts at 1 and
    // becomes 3, and flags that start as true, such as CANUSECHEATS, are set to false.
    GameManager::openedLevelType = OPENED_LEVEL::ELIMINATOR;
    GameManager::storedSecondsSinceStartup = 12;
    InitGame::isPaused = true;
    InitGame::CANUSECHEATS = false;
    GDPR::gdprWasShown = true;
    MainMenuController::debugShowEliminatorMessage = true;
    MainMenuSawMovieClip::uiOverManuPresent = true;
    LevelSelectorController::room = 3;
    RoomSelectorController::needShiftToNextRoom = true;
    RoomSelectorController::openingRoomSelectorFromMenu = false;
    RoomSelectorController::openingFromVideo = true;
    RoomSelectorController::roomNeedToOpenFromVideo = 2;
    LevelController::secondsSpentOnLevel = 40;
    LevelController::resetCounter = 2;
    LevelUIController::pauseButtonHide = true;
    PauseMenuController::shakeResetAndSkipButtons = true;
    // Guards the test against proving nothing: a static still at its starting value would pass in
    // the second engine even if it were never reset. The loop has to run inside the block, while
    // the first engine is alive.
    for (const Static& s : statics)
      EXPECT_FALSE(s.atStart()) << s.name << " is untouched by the first run, so nothing is shown for it";
  }
  // Only built, with no StartRun, so the checks see the statics before a new game can write to
  // them. They do not tell whether the reset came with the end of the first engine or the start of
  // this one.
  testing_support::EngineHarness second;
  for (const Static& s : statics)
    EXPECT_TRUE(s.atStart()) << s.name << " was carried from the first engine into the second";
}

}  // namespace
}  // namespace game
