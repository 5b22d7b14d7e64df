/*
 * These helpers serve code that builds joints. A builder finds the colliders under a marker, gets
 * a rigid body for each object involved, then passes both bodies and the world point to the
 * connecting step. Without a physics world the search returns an empty list.
 */
#include "game/actors/joint_builder_support.h"

#include "engine/core/engine.h"
#include "engine/core/project.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/base_actor.h"

namespace game {

std::vector<engine::Collider*> CollidersAtPointForJoint(engine::Vec2 point) {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!physics) return {};
  const uint32_t sawTriggers = engine::Engine::Current().project().LayerMask({"SawTrigger"});
  // The inverted mask leaves each layer but this one in the query.
  return physics->OverlapPointAll(point, ~sawTriggers);
}

engine::Rigidbody2D& BodyForJoint(engine::SceneObject& object) {
  if (engine::Rigidbody2D* body = object.GetComponent<engine::Rigidbody2D>()) return *body;
  if (BaseActor* actor = object.GetComponent<BaseActor>()) actor->noNeedRestoreKinematicOption = true;
  engine::Rigidbody2D& body = object.AddComponent<engine::Rigidbody2D>();
  body.SetBodyType(engine::RigidbodyType2D::Kinematic);
  return body;
}

void ConnectJoint(engine::Joint2D& joint, engine::Rigidbody2D& a, engine::Rigidbody2D& b, engine::Vec2 point) {
  joint.SetEnableCollision(false);
  joint.SetAutoConfigureConnectedAnchor(false);
  joint.SetConnectedBody(&b);
  // Each anchor is stored in its own body's local space, so the one world point is converted
  // twice. Auto-configuration is switched off first so that the second anchor set here stands.
  joint.SetAnchor(a.transform().InverseTransformPoint(point));
  joint.SetConnectedAnchor(b.transform().InverseTransformPoint(point));
  if (BaseActor* actor = b.object().GetComponent<BaseActor>()) actor->AddJoint(&joint);
}

}  // namespace game
