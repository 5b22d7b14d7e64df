#include "game/actors/destroyable_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterDestroyableComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
