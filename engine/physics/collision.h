#pragma once
// What a collision-enter report carries to the components of each of the two colliders' objects.
//
// It is built after the physics step, so the bodies may be read and changed freely in the handler (destroyed,
// re-typed, pushed); the relative velocity is the one the two bodies had just before the impact, so a handler
// can judge how hard it was even though the solver has already stopped them; the other body's velocity now is
// rigidbody->velocity(). Contact points are not reported. A Collision lives for the handler's call: keep its
// Refs, never the struct or raw pointers from it.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody2D> rigidbody;  // the other collider's body; missing when it is static
  Ref<Collider> thisCollider;  // the receiver's own collider in this contact
  Vec2 relativeVelocity;       // the other body's velocity minus this one's, before the impact
  float relativeSpeed() const { return relativeVelocity.length(); }
  SceneObject* otherObject() const { return collider ? &collider->object() : nullptr; }
};

}  // namespace engine
