#include "game/menus/level_menu_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterLevelMenuComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
