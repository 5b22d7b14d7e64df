#pragma once
// The shared state enums of the game: what the player is looking at, and the stored states of levels and
// rooms.
//
// LevelState and RoomState are written to the save store as their integer values, and LevelState is compared
// by order (a better result is a larger value): never renumber or reorder their members. GameState lives in
// memory only.
namespace game {

// What the player is looking at; set by each screen, tested by the back-key handlers.
enum class GameState {
  STARTING,
  QUORVANE_LOGO,
  MAIN_MENU,
  ROOM_SELECTOR,
  LEVEL_SELECTOR,
  LEVEL,
  BOSS_LEVEL,
  PAUSE,
  WINNING,
  VIDEO_BOSS,
  INFO_PANEL,
  OPTIONS,
  RATING,
  WIN_SCREEN,
};

// The stored state of one level, under "c<room>-<level>" or "e<number>".
enum class LevelState : int {
  CLOSED = 0,    // not reachable yet
  OPENED = 1,    // playable, not passed
  PASSED_1 = 2,  // one skull; also a skipped level and every passed Eliminator level
  PASSED_2 = 3,  // two skulls
  PASSED_3 = 4,  // three skulls
  PASSED_4 = 5,  // three skulls and the medal
};

// The stored state of one room, under "room_<room>".
enum class RoomState : int {
  CLOSED = 0,
  OPENED = 1,
  PASSED = 2,  // its last level has been passed
};

// The kind of the level last started.
enum class OPENED_LEVEL : int {
  CANNON = 0,  // a room level
  ELIMINATOR = 1,
};

}  // namespace game
