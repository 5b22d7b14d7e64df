#pragma once
// What a blast sees: an actor is in sight of a point when a straight ray from the point to one of the actor's
// explosion points meets nothing, or meets the actor's own collider first. The caller's mask decides what a ray
// passes through (monsters, debris and sensors, for every blast of the game). A collider that something stands in
// front of is hidden only when every explosion point of its actor is.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class Collider;
class PhysicsWorld;
}  // namespace engine

namespace game {

class BaseActor;

bool ActorInSight(const engine::PhysicsWorld& physics, engine::Vec2 from, const BaseActor& actor,
                  const engine::Collider& collider, uint32_t mask);

}  // namespace game
