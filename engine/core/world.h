#pragma once
// The world: every scene object of the run, in creation order, and the lifecycle calls that drive their components.
//
// Iteration is always in creation order (objects, then components in the order they were added), never hash order,
// so the same input gives the same game. Objects marked persistent survive scene unloads; everything else belongs to
// the loaded scene and is destroyed with it. Destruction is queued: Refs read as missing at once, OnDisable and
// OnDestroy run in FlushDestroyed at the end of the frame, and only then is memory freed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

class World {
 public:
  explicit World(RoutineRunner* routines = nullptr) : routines_(routines) {}
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new, empty object at the top (or under parent, at the parent's origin).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Runs Awake (and OnEnable, queueing Start) for every component under root that has not woken and whose object is
  // active in the hierarchy. The scene loader and Instantiate call it once their objects are complete.
  void Wake(SceneObject& root);

  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // OnDisable/OnDestroy for everything destroyed since the last flush, then frees it.
  void FlushDestroyed();
  // Destroys every top object that is neither persistent nor kept (a scene built to replace this one), and flushes.
  void UnloadSceneObjects(const std::vector<SceneObject*>& keep = {});
  void DontDestroyOnLoad(SceneObject& object);  // marks the object's root persistent

  // Lifecycle passes of the frame.
  void RunPendingStarts();  // every Start queued, those its Starts queue included
  void Update();
  void LateUpdate();
  void FixedUpdate();
  void SendApplicationPause(bool paused);

  // Finds (active objects only unless asked; destroyed ones never).
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  SceneObject* Find(std::string_view name) const;
  std::vector<SceneObject*> SceneRoots() const;  // top objects of the loaded scene, inactive ones too
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (T* t : o->GetComponents<T>())
        out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class SceneObject;
  friend class Component;

  void ComponentAdded(Component& c, bool wake);
  void Activate(Component& c);    // becomes active and enabled
  void Deactivate(Component& c);  // stops being so
  template <class F>
  void Dispatch(F&& call);
  void MarkDestroyed(SceneObject& object);
  void MarkDestroyed(Component& component);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // every component, in the order added
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> doomed_;  // destroyed since the last flush, in order (their Refs already read as missing)
  bool doomedObjects_ = false;
  RoutineRunner* routines_ = nullptr;
  uint64_t nextSequence_ = 0;
  bool flushing_ = false;
};

}  // namespace engine
