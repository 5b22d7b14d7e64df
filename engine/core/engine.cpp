#include "engine/core/engine.h"

#include <stdexcept>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/io/key_value_store.h"
#include "engine/io/resources.h"
#include "engine/io/user_paths.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
// The project file is read before anything else; its errors stop the run with a message naming it.
Project LoadProject(const std::filesystem::path& contentDir) {
  return Project::Load(contentDir / "project.json");
}
}  // namespace

Engine::Engine(EngineConfig config)
    : paths_(std::make_unique<UserPaths>(config.dataDir)),
      resources_(std::make_unique<Resources>(config.contentDir, config.generatedDir)),
      project_(LoadProject(config.contentDir)),
      app_(std::move(config.app)),
      random_(config.seed) {
  if (current_) throw std::runtime_error("an engine is already running in this process");
  if (config.logToFile) {
    auto file = paths_->logFile();
    log::Init(&file, false);
  }
  store_ = std::make_unique<KeyValueStore>(paths_->storeFile());
  registry_ = std::make_unique<ComponentRegistry>();
  loader_ = std::make_unique<SceneLoader>(world_, *registry_, project_, *resources_);
  scenes_ = std::make_unique<SceneManager>(world_, *loader_, project_);
  scenes_->OnSceneBuilt([this](const nlohmann::json& settings) { NotifySceneLoaded(settings); });
  current_ = this;
}

Engine::~Engine() {
  // Game singletons first (they may hold Refs and callbacks into the world), then the world without lifecycle calls.
  auto& hooks = ShutdownHooks();
  while (!hooks.empty()) {
    auto hook = std::move(hooks.back());
    hooks.pop_back();
    hook();
  }
  subsystems_.clear();
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

bool Engine::exists() {
  return current_ != nullptr;
}

std::vector<std::function<void()>>& Engine::ShutdownHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

void Engine::AtShutdown(std::function<void()> reset) {
  ShutdownHooks().push_back(std::move(reset));
}

void Engine::Step(double realSeconds) {
  // The windowed clock measures the frame after a load from the frame before it, so the load's own time (up to a
  // quarter second) would arrive as several physics steps at once, before anything of the new scene has moved.
  const bool afterLoad = scenes_->loadCount() != loadsStepped_;
  loadsStepped_ = scenes_->loadCount();
  const int fixedSteps = afterLoad ? time_.BeginFrameAfterLoad() : time_.BeginFrame(realSeconds);
  // Subsystems may be added while a frame runs (rarely); walk them by index.
  auto each = [this](auto&& call) {
    for (size_t i = 0; i < subsystems_.size(); ++i)
      call(*subsystems_[i]);
  };
  each([](Subsystem& s) { s.PollInput(); });
  input_.BeginFrame();
  // No body is simulated before its object has started: joint builders look for the bodies where they were put,
  // kinematic options hold a body before gravity gives it speed, trigger areas know their owner before their first
  // report. So what was made or activated since the last step (by a step's reports or FixedUpdate too) starts first.
  world_.RunPendingStarts();
  for (int i = 0; i < fixedSteps; ++i) {
    if (i > 0) world_.RunPendingStarts();
    world_.FixedUpdate();
    each([](Subsystem& s) { s.FixedStep(Time::kFixedDeltaTime); });
  }
  each([](Subsystem& s) { s.DispatchInterface(); });
  world_.RunPendingStarts();
  world_.Update();
  scheduler_.Run(time_.time);
  routines_.ResumeFrameWaits(time_.frameCount, time_.time, time_.realtimeSinceStartup);
  each([](Subsystem& s) { s.AfterTimers(); });
  world_.LateUpdate();
  each([](Subsystem& s) { s.Render(); });
  routines_.ResumeEndOfFrame(time_.frameCount, time_.time, time_.realtimeSinceStartup);
  world_.FlushDestroyed();
  scenes_->ApplyPending();
}

void Engine::NotifySceneLoaded(const nlohmann::json& settings) {
  for (size_t i = 0; i < subsystems_.size(); ++i)
    subsystems_[i]->SceneLoaded(settings);
}

void Engine::SetApplicationPaused(bool paused) {
  world_.SendApplicationPause(paused);
}

SceneObject* Engine::Instantiate(const TemplateRef& templateRef, SceneObject* parent) {
  try {
    SceneObject& o = loader_->BuildTemplate(templateRef.name, parent);
    world_.Wake(o);
    return o.alive() ? &o : nullptr;
  } catch (const ContentError& e) {
    log::Error("cannot instantiate \"{}\": {}", templateRef.name, e.what());
    return nullptr;
  }
}

SceneObject* Engine::Instantiate(const TemplateRef& templateRef, Vec3 position, std::optional<float> rotation,
                                 SceneObject* parent) {
  try {
    SceneObject& o = loader_->BuildTemplate(templateRef.name, parent);
    o.transform().SetPosition(position);
    if (rotation) o.transform().SetRotation(*rotation);
    world_.Wake(o);
    return o.alive() ? &o : nullptr;
  } catch (const ContentError& e) {
    log::Error("cannot instantiate \"{}\": {}", templateRef.name, e.what());
    return nullptr;
  }
}

void Engine::Destroy(SceneObject* object) {
  if (object && object->alive()) world_.Destroy(*object);
}

void Engine::Destroy(Component* component) {
  if (component && component->alive()) world_.Destroy(*component);
}

}  // namespace engine
