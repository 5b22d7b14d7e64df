#pragma once
// Registers the movie-clip subsystem's components by name, so that scenes and templates can create them, and ties
// the process-wide clip store to the engine's lifetime: the store is emptied when the engine ends, so each engine of
// a process (the tests make many) starts with no clip and no atlas index. Call once per engine, at start-up.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterClipComponents(engine::ComponentRegistry& registry);

}  // namespace game
