/*
 * Keeps the object tree and the cached activeInHierarchy_ flags in step. SetActive and SetParent
 * finish by calling RefreshActive, which recomputes the flag, hands each component to
 * World::Activate or World::Deactivate, then descends into the children. The tree's pointers do
 * not own, and parent_ and children_ must mirror each other, so a move edits both sides.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, uint64_t sequence)
    : world_(world), name_(std::move(name)), sequence_(sequence) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_)
    o = o->parent_;
  return *o;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* c : children_) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
  // Refusing the object itself and its descendants keeps the tree free of cycles, on which root()
  // and IsChildOf could loop forever.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(*this))) return;
  if (newParent && newParent->destroyed_) return;
  // Read before relinking, because these getters compose through the current parent.
  Vec3 worldPos = transform_.position();
  float worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    persistent_ = false;  // persistence belongs to top objects
  }
  if (keepWorldPose) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent of 3 gives local 2; a zero parent scale keeps the world value
    // undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result also ends the descent, since children depend on this object only through
  // the flag.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components first, then children, in order; a lifecycle call may change the tree, so walk by Ref and index.
  Ref<SceneObject> self(this);
  for (size_t i = 0; i < components_.size() && self; ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (now) {
      world_.Activate(c);
    } else {
      world_.Deactivate(c);
    }
  }
  for (size_t i = 0; self && i < children_.size(); ++i) {
    if (activeInHierarchy_ != now) return;  // a call above changed our state again; that call did the rest
    children_[i]->RefreshActive(now);
  }
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component, bool wake) {
  Component& c = *component;
  // Owner and list come first: ComponentAdded may run Awake at once, which may look up its
  // siblings.
  c.owner_ = this;
  components_.push_back(std::move(component));
  world_.ComponentAdded(c, wake);
  return c;
}

}  // namespace engine
