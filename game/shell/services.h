#pragma once
// Short ways for game code to reach the running engine's services.
#include "engine/core/engine.h"
#include "engine/io/key_value_store.h"
#include "engine/scene/scene_manager.h"

namespace game {

inline engine::Engine& Engine() {
  return engine::Engine::Current();
}
inline engine::KeyValueStore& Store() {
  return engine::Engine::Current().store();
}
inline engine::SceneManager& Scenes() {
  return engine::Engine::Current().scenes();
}

}  // namespace game
