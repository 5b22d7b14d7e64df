/*
 * Casts a ray from the blast to each explosion point of the actor in turn and stops at the first
 * that gets through.
 */
#include "game/actors/line_of_sight.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/actors/base_actor.h"

namespace game {

bool ActorInSight(const engine::PhysicsWorld& physics, engine::Vec2 from, const BaseActor& actor,
                  const engine::Collider& collider, uint32_t mask) {
  for (const engine::Vec3& local : actor.GetPointsForExplosion()) {
    const engine::Vec2 to = actor.transform().TransformPoint(local.xy()) - from;
    const float distance = to.length();
    // Returning here also keeps the division below away from zero.
    if (distance <= 1e-6f) return true;  // nothing can stand between a point and itself
    const auto hit = physics.Raycast(from, to * (1 / distance), distance, mask);
    if (!hit || hit->collider == &collider) return true;
  }
  // An actor without explosion points ends up here too, and so counts as hidden.
  return false;
}

}  // namespace game
