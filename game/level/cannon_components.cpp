#include "game/level/cannon_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterCannonComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
