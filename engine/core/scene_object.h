#pragma once
// A scene object: a name, a tag, a physics layer, an active flag, a transform, children in order and components.
//
// Objects are owned by the world (engine/core/world.h) and made through it, by the scene loader or by Instantiate.
// Destroying one detaches it from its parent at once and makes every Ref to it and to its components read as missing;
// OnDestroy runs and memory is freed at the end of the frame. Component lookups by a base type return derived kinds,
// in the order the components were added.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class SceneObject final : public Tracked {
 public:
  SceneObject(World& world, std::string name, uint64_t sequence);
  ~SceneObject() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  SceneObject& root();
  const std::vector<SceneObject*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  SceneObject* FindChild(std::string_view name) const;  // a direct child by exact name
  // Moves this object under newParent (nullptr: to the top), keeping its world pose unless told otherwise.
  void SetParent(SceneObject* newParent, bool keepWorldPose = true);
  bool IsChildOf(const SceneObject& ancestor) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c), true);
    return ref;
  }
  // Attaches a made component; with wake false its lifecycle waits for World::Wake (used while building scenes).
  Component& AttachComponent(std::unique_ptr<Component> component, bool wake);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {  // this object first, then up the parents
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // this object first, then depth-first
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyed() const { return destroyed_; }
  bool persistent() const { return persistent_; }
  uint64_t sequence() const { return sequence_; }

 private:
  friend class World;
  void RefreshActive(bool parentActive);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  uint64_t sequence_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* c : children_) {
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

}  // namespace engine
