#pragma once
// What the motor and the joint builders share: finding the colliders under a marker and giving an object the
// kinematic body a joint needs. Keep it to those two: each builder decides for itself which colliders count.
//
// The blade triggers of saws sit on the layer "SawTrigger" and overlap almost everything they could cut, so they are
// never counted as a body to join. Marking the actor matters: without noNeedRestoreKinematicOption the actor's own
// set-up, if it runs later in the first frame, puts its stored body type back and the joint's anchor body falls.
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Collider;
class Joint2D;
class Rigidbody2D;
class SceneObject;
}  // namespace engine

namespace game {

// The colliders at the world point, in the physics query's order, without those on the layer "SawTrigger".
std::vector<engine::Collider*> CollidersAtPointForJoint(engine::Vec2 point);

// The object's own rigid body; when it has none, a new kinematic one, and its actor (if any) is told to keep it.
engine::Rigidbody2D& BodyForJoint(engine::SceneObject& object);

// Holds body a (the joint's own object) to body b at the world point, the two not colliding, and registers the joint
// with b's actor so that it goes when b dies.
void ConnectJoint(engine::Joint2D& joint, engine::Rigidbody2D& a, engine::Rigidbody2D& b, engine::Vec2 point);

}  // namespace game
