#pragma once
// Registers the room selector's and the level selector's components by the names their scene files use.
#include "engine/scene/component_registry.h"

namespace game {

void RegisterSelectorComponents(engine::ComponentRegistry& registry);

}  // namespace game
