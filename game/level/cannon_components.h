#pragma once
// The cannon, its aim marker, the bombs, their explosions and the eliminator bonus objects.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCannonComponents(engine::ComponentRegistry& registry);

}  // namespace game
