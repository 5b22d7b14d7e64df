#include "game/shell/statics.h"

#include "engine/core/engine.h"
#include "game/actors/fire_controller.h"
#include "game/actors/flying_thing.h"
#include "game/actors/monstr_controller.h"
#include "game/actors/piece_controller.h"
#include "game/clips/animations_storage.h"
#include "game/clips/static_movie_clip.h"
#include "game/environment/meteors_creator_controller.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/level_controller.h"
#include "game/level/level_ui_controller.h"
#include "game/localization/localization.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/main_menu_saw_movie_clip.h"
#include "game/menus/options_controller.h"
#include "game/menus/pause_menu_controller.h"
#include "game/menus/room_selector_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/gdpr.h"
#include "game/shell/init_game.h"
#include "game/shell/loading_screen_controller.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {
bool resetRegistered = false;  // for the current engine; the reset itself clears it
}  // namespace

void ResetStatics() {
  // The game manager first: it is the one that owns an object, and the bus still holds its handlers.
  NotificationCenter::getI().clearCallbacks();
  GameManager::Slot().reset();
  GameManager::inited = false;
  GameManager::openedLevelType = OPENED_LEVEL::CANNON;
  GameManager::storedSecondsSinceStartup = 0;

  // The start-up. A Ref reads as missing once its object is gone, but is cleared all the same, so that every
  // static of the game reads as at program start.
  InitGame::Instance = nullptr;
  InitGame::cameraGame = nullptr;
  InitGame::isPaused = false;
  InitGame::DEBUG = false;
  InitGame::CANUSECHEATS = true;
  InitGame::forcePrisonBuild = false;
  LoadingScreenController::Instance = nullptr;
  GDPR::gdprWasShown = false;
  Utils::ResetLocalizationData();
  AnimationsStorage::Reset();

  // The menus and the selectors.
  MainMenuController::instance = nullptr;
  MainMenuController::debugShowEliminatorMessage = false;
  MainMenuSawMovieClip::uiOverManuPresent = false;
  OptionsController::instance = nullptr;
  LevelSelectorController::room = 1;
  RoomSelectorController::needShiftToNextRoom = false;
  RoomSelectorController::openingRoomSelectorFromMenu = true;
  RoomSelectorController::openingFromVideo = false;
  RoomSelectorController::roomNeedToOpenFromVideo = 0;

  // The level and its interface.
  LevelController::levelController = nullptr;
  LevelController::secondsSpentOnLevel = 0;
  LevelController::resetCounter = 0;
  LevelUIController::pauseButtonHide = false;
  PauseMenuController::shakeResetAndSkipButtons = false;
  MeteorsCreatorController::Instance = nullptr;

  // The sorting-order counters a level starts from its own base.
  StaticMovieClip::orderStatic = 0;
  PieceController::order = 0;
  MonstrController::order = 0;
  CannonBallController::order = 0;
  FireController::order = 0;
  FlyingThingController::order = 0;
}

void ResetStaticsWhenTheEngineEnds() {
  if (resetRegistered) return;
  resetRegistered = true;
  engine::Engine::AtShutdown([] {
    ResetStatics();
    resetRegistered = false;
  });
}

}  // namespace game
