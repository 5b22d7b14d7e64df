#pragma once
// The level controller, with every field a level scene sets and the methods scenes bind by name.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game
