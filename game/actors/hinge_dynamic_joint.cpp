/*
 * Gathers the colliders under the marker, thins them to one solid collider per object, and hinges
 * the pair if exactly two objects remain. The first one found carries the joint.
 */
#include "game/actors/hinge_dynamic_joint.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/joint_builder_support.h"

namespace game {

void HingeDynamicJoint::Start() {
  const engine::Vec3 here = transform().position();
  std::vector<engine::Collider*> solid;
  for (engine::Collider* c : CollidersAtPointForJoint({here.x, here.y})) {
    if (c->isTrigger()) continue;
    // Compares objects, not colliders: a plank with two colliders on a wall with one gives three
    // hits but two entries.
    const bool objectTaken = std::any_of(
        solid.begin(), solid.end(), [c](const engine::Collider* kept) { return &kept->object() == &c->object(); });
    if (!objectTaken) solid.push_back(c);
  }
  if (solid.size() == 2) {
    engine::Rigidbody2D& a = BodyForJoint(solid[0]->object());
    engine::Rigidbody2D& b = BodyForJoint(solid[1]->object());
    ConnectJoint(solid[0]->object().AddComponent<engine::HingeJoint2D>(), a, b, {here.x, here.y});
    if (sleepBodies) {
      for (engine::Rigidbody2D* body : {&a, &b}) {
        // Speeds are cleared before Sleep, so a body woken later has no old motion to resume.
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        body->Sleep();
      }
    }
  }
  engine::Engine::Current().Destroy(&object());
}

}  // namespace game
