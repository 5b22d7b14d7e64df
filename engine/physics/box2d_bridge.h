#pragma once
// Engine-internal: the few conversions between our types and Box2D's, shared by the physics .cpp files. Never
// include this from a public header or from game code: Box2D stays behind the physics layer.
//
// User data: every fixture we make points at its Collider, every body made for a Rigidbody2D at that
// component (bodies of static colliders and the ground point at nothing), every joint at its Joint2D. The
// pointers are only followed while the component is still attached, which the components guarantee by taking
// their Box2D objects down in OnDisable/OnDestroy (or sooner, when they are found destroyed before a step).
#include <string>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine {

class Collider;
class Joint2D;
class Rigidbody2D;

namespace physics_detail {

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}
inline constexpr float kRadToDeg = 1.0f / kDegToRad;

template <class T>
uintptr_t UserPointer(T* thing) {
  return reinterpret_cast<uintptr_t>(thing);
}
inline Collider* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
inline Rigidbody2D* RigidbodyOf(b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}
inline Joint2D* JointOf(b2Joint* j) {
  return reinterpret_cast<Joint2D*>(j->GetUserData().pointer);
}

// "Root/Child/Leaf", for error lines.
inline std::string ObjectPath(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// Wakes the dynamic bodies touching or overlapping a body that was just moved, reshaped or made, which Box2D
// does not do for static bodies: a sleeping body is not checked against anything until something wakes it, so
// a trigger placed under a resting monster would never report it.
void WakeAround(b2World& world, b2Body* body);

// Whether the world point is inside the fixture's shape as contacts see it. b2Fixture::TestPoint looks at a
// polygon's points only and misses the skin around them, which is where our outlines are drawn.
bool FixtureContains(b2Fixture* fixture, Vec2 point);

}  // namespace physics_detail
}  // namespace engine
