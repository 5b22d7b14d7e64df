/*
 * Gives three static members of the selectors their storage and starting values.
 */
#include "game/menus/selector_statics.h"

namespace game {

int LevelSelectorController::room = 0;
bool RoomSelectorController::needShiftToNextRoom = false;
bool RoomSelectorController::openingRoomSelectorFromMenu = false;

}  // namespace game
