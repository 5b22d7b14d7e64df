#pragma once
// A component: one job attached to a scene object, driven by the engine's lifecycle calls.
//
// Order of calls: Awake when the component first exists on an active object (inside AddComponent or Instantiate;
// for a loaded scene, every Awake of the scene before any Start), OnEnable/OnDisable as it becomes active and
// enabled or stops being so, Start once before its first physics step and its first Update (deferred until the
// creating code has returned and the object is active), Update and LateUpdate each frame (also at time scale 0),
// FixedUpdate per physics step, and OnDestroy when it is destroyed or its scene unloads, only if it ever woke. Awake
// runs even when the component starts disabled; Start and Update wait until it is enabled.
//
// Delayed calls and routines belong to the component: destroying it cancels them all. Delayed calls keep firing while
// the object is inactive; routines stop when the object is deactivated.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class ComponentType;
struct Collision;
class Collider;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  // The registered type of this component (null for types never registered, e.g. test-only ones).
  const ComponentType* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // Delayed calls by name, in game time (see scheduler.h).
  void CallLater(std::string name, float delay, std::function<void()> call);
  void CallRepeating(std::string name, float firstDelay, float period, std::function<void()> call);
  void CancelCalls(std::string_view name);
  bool IsCallPending(std::string_view name) const;

  // Routines (see routine.h). The name lets StopRoutine(name) find it; it need not be unique.
  RoutineId StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineId id);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

 private:
  friend class SceneObject;
  friend class World;
  friend class ComponentType;

  SceneObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool destroyed_ = false;
  bool wakeDeferred_ = false;  // attached by a loader; lifecycle waits for World::Wake
};

}  // namespace engine
