#pragma once
// Monsters, their blood and pieces, drop sounds and monster boxes.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterMonsterComponents(engine::ComponentRegistry& registry);

}  // namespace game
