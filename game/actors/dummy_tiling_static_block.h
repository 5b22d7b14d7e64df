#pragma once
// A marker on the static blocks a level tiles from ground pieces. It has no fields and no behaviour: level
// data names it, and nothing may ever come to depend on it doing something.
#include "engine/core/component.h"

namespace game {

class DummyTilingStaticBlock : public engine::Component {};

}  // namespace game
