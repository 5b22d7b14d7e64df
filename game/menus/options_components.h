#pragma once
// The options panel's components: the panel and the language button (which the consent screen uses too).
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterOptionsComponents(engine::ComponentRegistry& registry);

}  // namespace game
