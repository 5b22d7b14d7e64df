#pragma once
// Breakable objects, tappable bricks, brick walls and their groups.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterDestroyableComponents(engine::ComponentRegistry& registry);

}  // namespace game
