#pragma once
// The level controller.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game
