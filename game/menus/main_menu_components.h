#pragma once
// The main menu's components: the menu, its quit prompt, the clouds, the house windows and the company line.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterMainMenuComponents(engine::ComponentRegistry& registry);

}  // namespace game
