#pragma once
// Marks a level's moon: the level controller finds the moon as the object carrying this, inactive ones included.
// It has no fields and no behaviour, and must never gain any: the moon's set is the level controller's.
#include "engine/core/component.h"

namespace game {

class MoonDummy : public engine::Component {};

}  // namespace game
