#pragma once
// The smaller level objects that give levels their character: flying things, rising stakes, scream triggers, the
// stuck-level trigger and blobs.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCharacterComponents(engine::ComponentRegistry& registry);

}  // namespace game
