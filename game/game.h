#pragma once
// The game's face towards the program: register its components, start a run, and report on it.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

struct RunOptions {
  bool debug = false;        // the hidden debug mode, on from the start
  bool prisonBuild = false;  // this run behaves as a prison build
};

void RegisterComponents(engine::ComponentRegistry& registry);

// Loads the first scene: the boot scene, or the named one (a run that begins elsewhere brings the boot scene in
// first, as the game manager does when it finds no root object). Returns false when that scene cannot be loaded.
bool StartRun(engine::Engine& engine, const RunOptions& options, const std::optional<std::string>& scene);

// What --summary prints, besides what the engine knows: the game state and, in a level, its result.
nlohmann::json RunSummary();

}  // namespace game
