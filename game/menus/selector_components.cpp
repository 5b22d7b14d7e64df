/*
 * Binds four menu components to text names, so that scene data can fill their fields and reach
 * their button methods without knowing the C++ types. Each chain starts from a component name and
 * adds pairs of a string and a member pointer to the registry the caller passes in. String and
 * pointer are independent: renaming a member changes only the pointer, while changing a string
 * cuts off scene data that still uses the old one.
 */
#include "game/menus/selector_components.h"

#include "game/menus/level_button_controller.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/room_picture_holder.h"
#include "game/menus/room_selector_controller.h"

namespace game {

void RegisterSelectorComponents(engine::ComponentRegistry& registry) {
  registry.Register<RoomPictureHolder>("RoomPictureHolder")
      .Field("openedSprite", &RoomPictureHolder::openedSprite)
      .Field("closedSprite", &RoomPictureHolder::closedSprite)
      .Field("completedSprite", &RoomPictureHolder::completedSprite)
      .Field("comingSprite", &RoomPictureHolder::comingSprite)
      .Field("comingLabel", &RoomPictureHolder::comingLabel);

  // The five methods bound here take no arguments, which is the form a plain button press can
  // call. SetRoomState and InitRoomsHandler need an argument and are left to C++ callers, and the
  // static flags are not bound, so they pass between screens in code only.
  registry.Register<RoomSelectorController>("RoomSelectorController")
      .Field("pager", &RoomSelectorController::pager)
      .Field("containerWithMonsters", &RoomSelectorController::containerWithMonsters)
      .Field("sculls", &RoomSelectorController::sculls)
      .Field("pechats", &RoomSelectorController::pechats)
      .Field("rc", &RoomSelectorController::rc)
      .Field("buttonVideoBoss", &RoomSelectorController::buttonVideoBoss)
      .Field("roomControllerAS", &RoomSelectorController::roomControllerAS)
      .Field("previousRoomButton", &RoomSelectorController::previousRoomButton)
      .Field("nextRoomButton", &RoomSelectorController::nextRoomButton)
      .Field("hasNewLevelsComing", &RoomSelectorController::hasNewLevelsComing)
      .Method("BackButtonPressed", &RoomSelectorController::BackButtonPressed)
      .Method("RoomPressed", &RoomSelectorController::RoomPressed)
      .Method("PlayBossVideo", &RoomSelectorController::PlayBossVideo)
      .Method("PreviousRoomPressed", &RoomSelectorController::PreviousRoomPressed)
      .Method("NextRoomPressed", &RoomSelectorController::NextRoomPressed);

  // The static room is not among these fields: it starts at 0 in selector_statics.cpp and is
  // shared by code, such as the win panel when it picks a boss poster.
  registry.Register<LevelSelectorController>("LevelSelectorController")
      .Field("levelButtons20", &LevelSelectorController::levelButtons20)
      .Field("levelButtons40", &LevelSelectorController::levelButtons40)
      .Field("panel20Levels", &LevelSelectorController::panel20Levels)
      .Field("panel40Levels", &LevelSelectorController::panel40Levels)
      .Field("levelSelectorBacks", &LevelSelectorController::levelSelectorBacks)
      .Field("background", &LevelSelectorController::background)
      .Field("pager", &LevelSelectorController::pager)
      .Method("BackToTheRoomSelectorButtonPressed", &LevelSelectorController::BackToTheRoomSelectorButtonPressed);

  // Only fields are bound for this component. Where two members share a type, a swapped pair would
  // still compile and fill the wrong sign.
  registry.Register<LevelButtonController>("LevelButtonController")
      .Field("levelNum", &LevelButtonController::levelNum)
      .Field("completedSign", &LevelButtonController::completedSign)
      .Field("lockSign", &LevelButtonController::lockSign)
      .Field("scull1", &LevelButtonController::scull1)
      .Field("scull2", &LevelButtonController::scull2)
      .Field("scull3", &LevelButtonController::scull3)
      .Field("emptyScull1", &LevelButtonController::emptyScull1)
      .Field("emptyScull2", &LevelButtonController::emptyScull2)
      .Field("emptyScull3", &LevelButtonController::emptyScull3)
      .Field("medal", &LevelButtonController::medal)
      .Field("comingSign", &LevelButtonController::comingSign)
      .Field("poster", &LevelButtonController::poster)
      .Field("posters", &LevelButtonController::posters)
      .Field("bossLevel", &LevelButtonController::bossLevel);
}

}  // namespace game
