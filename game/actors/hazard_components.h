#pragma once
// Blades and spikes, fire, barrels, presses, saw sound triggers and heavy bodies.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterHazardComponents(engine::ComponentRegistry& registry);

}  // namespace game
