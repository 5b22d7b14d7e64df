#include "game/environment/environment_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterEnvironmentComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
