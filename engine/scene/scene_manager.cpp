/*
 * Queues scene names from both Load calls and carries them out in order when ApplyPending runs.
 * LoadNow does the swap itself: it builds the new objects first, and a failed build returns before
 * the old scene, the active name, the index or the load count is touched.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {

SceneManager::SceneManager(World& world, SceneLoader& loader, const Project& project)
    : world_(world), loader_(loader), project_(project) {}

void SceneManager::Load(std::string_view name) {
  if (!Exists(name)) {
    log::Error("no scene named \"{}\" in the build's scene list", name);
    return;
  }
  pending_.emplace_back(name);
}

void SceneManager::Load(int buildIndex) {
  const auto& scenes = project_.scenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    log::Error("no scene at build index {}", buildIndex);
    return;
  }
  pending_.push_back(scenes[static_cast<size_t>(buildIndex)].name);
}

void SceneManager::ApplyPending() {
  // Loads asked for while these are carried out (by an Awake, say) wait for the end of the next frame.
  std::deque<std::string> batch;
  // Iterating pending_ directly would break when a load queues another, since push_back
  // invalidates a deque's iterators.
  batch.swap(pending_);
  for (const auto& name : batch)
    LoadNow(name);
}

bool SceneManager::LoadNow(std::string_view name) {
  const SceneEntry* entry = project_.FindScene(name);
  if (!entry) {
    log::Error("no scene named \"{}\" in the build's scene list", name);
    return false;
  }
  std::vector<SceneObject*> tops;
  try {
    tops = loader_.BuildScene(entry->file);
  } catch (const ContentError& e) {
    log::Error("scene \"{}\" not loaded: {}", name, e.what());
    world_.FlushDestroyed();
    return false;
  }
  world_.UnloadSceneObjects(tops);
  // Set before the wake below, so an Awake that asks for the active scene gets the new one.
  active_ = entry->name;
  activeIndex_ = *project_.SceneIndex(entry->name);
  ++loads_;
  log::Info("scene \"{}\" loaded", entry->name);
  if (onBuilt_) onBuilt_(loader_.SceneSettings(entry->file));
  for (SceneObject* o : tops) {
    // Waking one top object can destroy a later one, which is then skipped.
    if (o->alive()) world_.Wake(*o);
  }
  return true;
}

}  // namespace engine
