/*
 * Welds the two objects whose colliders lie under the marker, the first one found carrying the
 * joint. The raw number of hits decides: with one, or with three, the marker is removed and the
 * bodies stay as they were.
 */
#include "game/actors/hinge_static_joint.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/joint_builder_support.h"

namespace game {

void HingeStaticJoint::Start() {
  const engine::Vec3 here = transform().position();
  const std::vector<engine::Collider*> found = CollidersAtPointForJoint({here.x, here.y});
  if (found.size() == 2) {
    engine::Rigidbody2D& a = BodyForJoint(found[0]->object());
    engine::Rigidbody2D& b = BodyForJoint(found[1]->object());
    ConnectJoint(found[0]->object().AddComponent<engine::FixedJoint2D>(), a, b, {here.x, here.y});
  }
  engine::Engine::Current().Destroy(&object());
}

}  // namespace game
