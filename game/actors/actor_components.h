#pragma once
// Makes the actor kinds known to scene and template files. Called by the game's component registration.
namespace engine {
class ComponentRegistry;
class ComponentType;
}  // namespace engine

namespace game {

// Registers "BaseActor" and returns its type, which every derived kind inherits the editor-set fields of.
const engine::ComponentType& RegisterActorComponents(engine::ComponentRegistry& registry);

}  // namespace game
