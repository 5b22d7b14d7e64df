#pragma once
// The running engine: owns every subsystem of one run and runs the frame.
//
// One engine exists at a time; Current() reaches it from anywhere on the main thread. The program makes one from the
// command line; tests make their own with a temporary data directory and step it frame by frame. The frame:
//   1. input edges for this frame                   5. delayed calls, then routine waits
//   2. pending Starts, then the fixed steps, each   6. LateUpdate
//      after the Starts of what the last one made   7. (drawing), then end-of-frame routine waits
//   3. (interface events)                           8. destroy queue, then a pending scene load
//   4. pending Starts, then Update
// The frame after a scene load is one fixed step long, whatever the load took.
// Process-wide state of the game (its singletons) is registered with AtShutdown and cleared when the engine ends,
// so the next engine in the same process starts clean.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/math.h"
#include "engine/core/project.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

class KeyValueStore;
class Resources;
class UserPaths;
class ComponentRegistry;
class SceneLoader;
class SceneManager;
struct TemplateRef;

struct EngineConfig {
  std::filesystem::path contentDir;                   // the content folder (holds project.json)
  std::optional<std::filesystem::path> generatedDir;  // content the build made from it (art, sounds)
  std::optional<std::filesystem::path> dataDir;       // user data; default under $XDG_DATA_HOME
  ApplicationInfo app;
  uint32_t seed = 1;
  bool logToFile = true;
};

class Engine {
 public:
  // Throws std::runtime_error (ContentError for project.json) when the run cannot start.
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool exists();
  // Clears a piece of process-wide game state when the current engine ends (in reverse order of registration).
  static void AtShutdown(std::function<void()> reset);

  // Runs one frame that took realSeconds (the headless clock passes exactly 1/60).
  void Step(double realSeconds);
  void SetApplicationPaused(bool paused);

  // A new instance of a template, awake, at its authored pose or the one given (world space), under parent.
  // Returns nullptr, with the error logged, when the template is missing or broken.
  SceneObject* Instantiate(const TemplateRef& templateRef, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const TemplateRef& templateRef, Vec3 position, std::optional<float> rotation = {},
                           SceneObject* parent = nullptr);
  void Destroy(SceneObject* object);
  void Destroy(Component* component);

  // Adds a subsystem; they are called in the order added (see subsystem.h). One of each type.
  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    subsystems_.push_back(std::move(s));
    return ref;
  }
  // The subsystem of that type, or nullptr when the run has none (a headless run has no window, say).
  template <class T>
  T* Get() const {
    for (const auto& s : subsystems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }
  void NotifySceneLoaded(const nlohmann::json& settings);

  World& world() { return world_; }
  Scheduler& scheduler() { return scheduler_; }
  RoutineRunner& routines() { return routines_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Application& app() { return app_; }
  const Project& project() const { return project_; }
  ComponentRegistry& registry() { return *registry_; }
  SceneLoader& loader() { return *loader_; }
  SceneManager& scenes() { return *scenes_; }
  KeyValueStore& store() { return *store_; }
  const Resources& resources() const { return *resources_; }
  const UserPaths& paths() const { return *paths_; }

 private:
  static Engine* current_;
  static std::vector<std::function<void()>>& ShutdownHooks();

  std::unique_ptr<UserPaths> paths_;
  std::unique_ptr<Resources> resources_;
  Project project_;
  Application app_;
  std::unique_ptr<KeyValueStore> store_;
  Time time_;
  Random random_;
  Input input_;
  Scheduler scheduler_;
  RoutineRunner routines_;
  World world_{&routines_};
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;  // destroyed before the world: they may hold its Refs
  uint64_t loadsStepped_ = 0;                           // scene loads that a frame has begun after
};

}  // namespace engine
