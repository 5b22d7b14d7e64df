#include "game/actors/monster_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterMonsterComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
