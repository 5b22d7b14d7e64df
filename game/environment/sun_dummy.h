#pragma once
// Marks a level's sun: the level controller finds the sun as the object carrying this, inactive ones included.
// It has no fields and no behaviour, and must never gain any: the sun's rise is the level controller's.
#include "engine/core/component.h"

namespace game {

class SunDummy : public engine::Component {};

}  // namespace game
