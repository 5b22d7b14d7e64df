#pragma once
// The selectors' statics now live on the selector classes themselves; this header only keeps older includes
// compiling until they name the selector headers directly.
#include "game/menus/level_selector_controller.h"
#include "game/menus/room_selector_controller.h"
