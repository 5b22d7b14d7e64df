#pragma once
// Level props that come alive on their own: decor animations (torches, owls, signs), rags and their groups.
namespace engine {
class ComponentRegistry;
}

namespace game {

// Needs the clip bases registered first.
void RegisterDecorComponents(engine::ComponentRegistry& registry);

}  // namespace game
