#pragma once
// The level's HUD, pause menu, win panel and tutorial hands.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterLevelMenuComponents(engine::ComponentRegistry& registry);

}  // namespace game
