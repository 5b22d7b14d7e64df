#pragma once
// Level backgrounds and the moon and sun markers.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterEnvironmentComponents(engine::ComponentRegistry& registry);

}  // namespace game
