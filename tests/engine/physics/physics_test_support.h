#pragma once
// A headless engine with the physics subsystem and components, on the physics fixture content, plus small
// builders for bodies and colliders and a component that records the reports its object receives.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_harness.h"

namespace physics_test {

using engine::Vec2;

inline testing_support::HarnessOptions Options() {
  testing_support::HarnessOptions o;
  o.content = GRUMBLENOOK_FIXTURES_DIR "/physics/content";
  o.registerGameComponents = false;
  return o;
}

// The engine may one day add its physics itself; then these find it instead of adding a second one.
inline engine::PhysicsWorld& EnsurePhysics(engine::Engine& e) {
  engine::RegisterPhysicsComponents(e.registry());
  if (auto* p = e.Get<engine::PhysicsWorld>()) return *p;
  return e.AddSubsystem<engine::PhysicsWorld>(e.project());
}

struct Reports : engine::Component {
  struct Entry {
    std::string what;   // "enter", "trigger", "exit"
    std::string other;  // the other collider's object
    float speed = 0;
    Vec2 relative;
  };
  std::vector<Entry> entries;
  void OnCollisionEnter(const engine::Collision& c) override {
    entries.push_back({"enter", c.collider->object().name(), c.relativeSpeed(), c.relativeVelocity});
  }
  void OnTriggerEnter(engine::Collider& other) override {
    entries.push_back({"trigger", other.object().name(), 0, {}});
  }
  void OnTriggerExit(engine::Collider& other) override { entries.push_back({"exit", other.object().name(), 0, {}}); }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    for (const auto& e : entries)
      n += e.what == what ? 1 : 0;
    return n;
  }
};

class PhysicsScene {
 public:
  PhysicsScene() : harness_(Options()), physics_(EnsurePhysics(harness_.engine())) {}

  engine::Engine& engine() { return harness_.engine(); }
  engine::World& world() { return harness_.engine().world(); }
  engine::PhysicsWorld& physics() { return physics_; }
  void Step(int frames = 1) { harness_.Step(frames); }
  bool LoadScene(const std::string& name) { return engine().scenes().LoadNow(name); }

  engine::SceneObject& Object(const std::string& name, Vec2 position, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = world().CreateObject(name, parent);
    o.transform().SetPosition({position.x, position.y, 0});
    return o;
  }
  engine::BoxCollider2D& Box(engine::SceneObject& o, Vec2 size) {
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    return box;
  }
  engine::CircleCollider2D& Circle(engine::SceneObject& o, float radius) {
    auto& c = o.AddComponent<engine::CircleCollider2D>();
    c.SetRadius(radius);
    return c;
  }
  // A static box.
  engine::SceneObject& Wall(const std::string& name, Vec2 position, Vec2 size) {
    engine::SceneObject& o = Object(name, position);
    Box(o, size);
    return o;
  }
  // A dynamic ball: the body first, then its collider.
  engine::SceneObject& Ball(const std::string& name, Vec2 position, float radius) {
    engine::SceneObject& o = Object(name, position);
    o.AddComponent<engine::Rigidbody2D>();
    Circle(o, radius);
    return o;
  }

 private:
  testing_support::EngineHarness harness_;
  engine::PhysicsWorld& physics_;
};

inline std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
  std::vector<std::string> out;
  for (const auto* c : colliders)
    out.push_back(c->object().name());
  return out;
}

inline float Y(engine::SceneObject& o) {
  return o.transform().position().y;
}

}  // namespace physics_test
