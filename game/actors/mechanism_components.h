#pragma once
// Level buttons, the grinding mechanism, motors, joint builders and trampolines.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterMechanismComponents(engine::ComponentRegistry& registry);

}  // namespace game
