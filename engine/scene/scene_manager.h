#pragma once
// The build's scenes and the one loaded scene.
//
// A load asked for during a frame happens at its end; several requests of one frame are carried out in order (a run
// that begins outside the boot scene loads the boot scene and then its own scene again). The new scene's file is
// built first; if it is broken, the error is logged and the current scene stays. Otherwise every object of the old
// scene is destroyed (OnDestroy runs) before any Awake of the new one, then the new scene wakes: every Awake before
// any Start. Persistent objects (World::DontDestroyOnLoad) stay across loads.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/project.h"

namespace engine {

class World;
class SceneLoader;

class SceneManager {
 public:
  SceneManager(World& world, SceneLoader& loader, const Project& project);
  // Called with the new scene's settings after the old scene is gone and before the new one wakes.
  void OnSceneBuilt(std::function<void(const nlohmann::json& settings)> callback) { onBuilt_ = std::move(callback); }

  void Load(std::string_view name);
  void Load(int buildIndex);
  // Loads at once; returns false (with the error logged) when the scene is unknown or broken.
  bool LoadNow(std::string_view name);
  // Carries out a pending request; the engine calls it at the end of each frame.
  void ApplyPending();
  bool pending() const { return !pending_.empty(); }

  const std::string& activeSceneName() const { return active_; }
  int activeSceneIndex() const { return activeIndex_; }
  bool Exists(std::string_view name) const { return project_.FindScene(name) != nullptr; }
  const std::vector<SceneEntry>& buildScenes() const { return project_.scenes(); }
  uint64_t loadCount() const { return loads_; }

 private:
  World& world_;
  SceneLoader& loader_;
  const Project& project_;
  std::deque<std::string> pending_;
  std::string active_;
  int activeIndex_ = -1;
  uint64_t loads_ = 0;
  std::function<void(const nlohmann::json&)> onBuilt_;
};

}  // namespace engine
