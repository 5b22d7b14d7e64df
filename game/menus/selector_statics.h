#pragma once
// The selector screens' statics: values that outlive the screens, set by the game manager before it fades to them.
// The screens themselves grow around these.
#include "engine/core/component.h"

namespace game {

class LevelSelectorController : public engine::Component {
 public:
  static int room;  // the room whose levels the level selector shows
};

class RoomSelectorController : public engine::Component {
 public:
  static bool needShiftToNextRoom;          // move on to the next room when shown (a room was just finished)
  static bool openingRoomSelectorFromMenu;  // shown from the main menu rather than from a level selector
};

}  // namespace game
