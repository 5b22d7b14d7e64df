/*
 * Owns the objects and drives their components through the lifecycle. ComponentAdded registers a
 * component, Activate gives it Awake and OnEnable, RunPendingStarts gives it Start, and Dispatch
 * then includes it in the frame calls. Destruction has two stages: MarkDestroyed flags, untracks
 * and queues, and FlushDestroyed later runs OnDestroy and frees the memory. The components_ list
 * holds raw pointers to components that their objects own, so an entry must leave it before its
 * component is freed.
 */
#include "engine/core/world.h"

#include <algorithm>

namespace engine {

World::~World() {
  // Tear down without lifecycle calls: the run is over. Children go with their objects.
  components_.clear();
  objects_.clear();
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name), nextSequence_++);
  SceneObject& o = *object;
  objects_.push_back(std::move(object));
  // A destroyed parent is ignored, which leaves the object at the top. The active flag is copied
  // without RefreshActive because a new object has no components to notify.
  if (parent && !parent->destroyed_) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return o;
}

void World::ComponentAdded(Component& c, bool wake) {
  components_.push_back(&c);
  c.wakeDeferred_ = !wake;
  if (wake && c.owner_->activeInHierarchy_) Activate(c);
}

// Gathers the deferred components as Refs before waking any, parents before children, because an
// Awake may change the tree or destroy a component still in the list. Each flag is cleared only at
// its turn, so an activation caused by an earlier Awake cannot wake a later component out of
// order.
void World::Wake(SceneObject& root) {
  Ref<SceneObject> self(&root);
  std::vector<Ref<Component>> order;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    for (auto& c : o.components_) {
      if (c->wakeDeferred_) order.emplace_back(c.get());
    }
    for (SceneObject* ch : o.children_)
      collect(*ch);
  };
  collect(root);
  for (auto& ref : order) {
    Component* c = ref.get();
    if (!c) continue;
    c->wakeDeferred_ = false;
    if (c->owner_->activeInHierarchy_) Activate(*c);
  }
}

void World::Activate(Component& c) {
  if (c.wakeDeferred_ || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
  Ref<Component> ref(&c);
  if (!c.awoken_) {
    // Set before the call, as live_ is below, so that a nested Activate does not repeat it. If
    // Awake switches the object off and on again, the nested call has already enabled the
    // component and the live_ test skips it here.
    c.awoken_ = true;
    c.Awake();
    if (!ref || !c.owner_->activeInHierarchy_) return;  // Awake destroyed or deactivated it
  }
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    c.OnEnable();
    if (ref && !c.started_) pendingStart_.push_back(ref);
  }
}

void World::Deactivate(Component& c) {
  if (!c.live_) {
    // A component that is not live may still have routines, so they are stopped here too. They end
    // only when the object is inactive, not when the component alone is switched off.
    if (routines_ && !c.owner_->activeInHierarchy_) routines_->StopAll(c);
    return;
  }
  c.live_ = false;
  if (routines_ && !c.owner_->activeInHierarchy_) routines_->StopAll(c);
  c.OnDisable();
}

void World::RunPendingStarts() {
  // Objects that these Starts create start in the same pass, after them: the next physics step must not meet them
  // unstarted either.
  while (!pendingStart_.empty()) {
    // Swapped out so that a Start can append to pendingStart_ without disturbing this loop. A
    // component enabled twice before its Start may be queued twice; started_ lets only the first
    // entry through.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->started_ || !c->live_) continue;  // gone, done, or waits for its next activation
      c->started_ = true;
      c->Start();
    }
  }
}

template <class F>
void World::Dispatch(F&& call) {
  // Components added during the pass join from the next frame; the list may grow, so walk it by index.
  const size_t count = components_.size();
  // Entries leave the list in FlushDestroyed, which must not run during a pass or the count would
  // be too large.
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->live_ && c->started_ && !c->destroyed_) call(*c);
  }
}

void World::Update() {
  Dispatch([](Component& c) { c.Update(); });
}
void World::LateUpdate() {
  Dispatch([](Component& c) { c.LateUpdate(); });
}
void World::FixedUpdate() {
  Dispatch([](Component& c) { c.FixedUpdate(); });
}

void World::SendApplicationPause(bool paused) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Needs only Awake, so disabled and not yet started components are told as well.
    if (c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
  }
}

void World::MarkDestroyed(Component& c) {
  // Queues a component once even if it is destroyed alone and then with its object; a second entry
  // would repeat OnDestroy.
  if (c.destroyed_) return;
  c.destroyed_ = true;
  if (routines_) routines_->StopAll(c);
  c.Untrack();
  doomed_.push_back(&c);
}

void World::MarkDestroyed(SceneObject& o) {
  o.destroyed_ = true;
  o.Untrack();
  for (auto& c : o.components_)
    MarkDestroyed(*c);
  for (SceneObject* ch : o.children_)
    MarkDestroyed(*ch);
}

void World::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  // Only the top of the destroyed subtree is unlinked; the links inside it remain until the memory
  // is freed.
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
  }
  MarkDestroyed(object);
  doomedObjects_ = true;
}

void World::Destroy(Component& component) {
  MarkDestroyed(component);
}

void World::FlushDestroyed() {
  // A nested call returns at once; the outer loop picks up whatever was queued meanwhile.
  if (flushing_) return;
  flushing_ = true;
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!doomed_.empty()) {
    std::vector<Component*> batch;
    batch.swap(doomed_);
    for (Component* c : batch) {
      // A component that never had Awake gets no OnDisable or OnDestroy, but is still freed.
      if (!c->awoken_) continue;
      if (c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
      c->OnDestroy();
    }
    // Out of the world's list first, while they still exist; then free the components that were destroyed alone
    // (those of destroyed objects go with their objects below).
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    for (Component* c : batch) {
      SceneObject* o = c->owner_;
      if (o->destroyed_) continue;
      std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
  }
  // Objects go last, since the loop above reads each component's owner_.
  if (doomedObjects_) {
    doomedObjects_ = false;
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
  }
  flushing_ = false;
}

void World::UnloadSceneObjects(const std::vector<SceneObject*>& keep) {
  for (const auto& o : objects_) {
    // Only top objects are tested; children share their root's fate through MarkDestroyed, which
    // leaves objects_ unchanged during this walk.
    if (!o->parent_ && !o->persistent_ && !o->destroyed_ &&
        std::find(keep.begin(), keep.end(), o.get()) == keep.end()) {
      MarkDestroyed(*o);
      doomedObjects_ = true;
    }
  }
  FlushDestroyed();
}

void World::DontDestroyOnLoad(SceneObject& object) {
  // The mark goes on the root because unloading tests it only there.
  object.root().persistent_ = true;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  // Objects stay in creation order, so the oldest active match wins.
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  }
  return out;
}

SceneObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> World::SceneRoots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    // Unlike the searches above, this includes inactive objects.
    if (!o->destroyed_ && !o->parent_ && !o->persistent_) out.push_back(o.get());
  }
  return out;
}

}  // namespace engine
