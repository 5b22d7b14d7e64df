#pragma once
// Level backgrounds, the moon and sun markers, and the weather (rain, lightning, leaves, meteors).
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterEnvironmentComponents(engine::ComponentRegistry& registry);

}  // namespace game
