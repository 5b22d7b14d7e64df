#pragma once
// Registers the physics components by name, so that scene and template files can make them and set their
// fields (the defaults are the classes' own):
//   Rigidbody2D       bodyType ("Dynamic", "Kinematic", "Static"), useAutoMass, mass, gravityScale,
//                     linearDrag, angularDrag, fixedRotation, sleepingAllowed, startAwake,
//                     collisionDetection ("Discrete", "Continuous")
//   CircleCollider2D  isTrigger, offset, material ({"friction", "bounciness"} or null), radius
//   BoxCollider2D     isTrigger, offset, material, size
//   PolygonCollider2D isTrigger, offset, material, points
//   HingeJoint2D      connectedBody (the path of an object with a Rigidbody2D, or null), anchor,
//                     connectedAnchor, autoConfigureConnectedAnchor, enableCollision, useMotor, motorSpeed,
//                     maxMotorTorque
//   FixedJoint2D      connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor, enableCollision
// Registering twice does nothing the second time. The components act only in a run with a PhysicsWorld.
#include <array>
#include <string_view>
#include <utility>

#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/field_types.h"

namespace engine {

class ComponentRegistry;

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::array<std::pair<std::string_view, RigidbodyType2D>, 3> values{
      {{"Dynamic", RigidbodyType2D::Dynamic},
       {"Kinematic", RigidbodyType2D::Kinematic},
       {"Static", RigidbodyType2D::Static}}};
};

template <>
struct EnumNames<CollisionDetectionMode2D> {
  static constexpr std::array<std::pair<std::string_view, CollisionDetectionMode2D>, 2> values{
      {{"Discrete", CollisionDetectionMode2D::Discrete}, {"Continuous", CollisionDetectionMode2D::Continuous}}};
};

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
