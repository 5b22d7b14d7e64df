#pragma once
// Small value types of the physics layer: layer masks, the surface material of a collider, world-space bounds
// and the limits every setter applies to what it is given.
//
// None of these know Box2D; game code may include this header freely. The limits exist because Box2D works in
// single-precision floats: a NaN or an infinity handed to a body spreads through every body it touches within
// a step or two, so setters refuse them, and values far beyond anything a level a few dozen units wide could
// mean are clamped before they can overflow the solver.
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// Every layer; the default mask of the queries.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// How a surface slides and bounces. A collider without one uses the defaults below.
struct PhysicsMaterial2D {
  float friction = 0.4f;    // 0 slides freely; combined with the other surface as sqrt(f1 * f2)
  float bounciness = 0.0f;  // 0 stops dead, 1 keeps all of its speed; the livelier of two surfaces wins
  bool operator==(const PhysicsMaterial2D&) const = default;

  template <class Table>
  static void Describe(Table& t) {
    t.Field("friction", &PhysicsMaterial2D::friction).Field("bounciness", &PhysicsMaterial2D::bounciness);
  }
};

// An axis-aligned box in world units.
struct Bounds {
  Vec2 center;
  Vec2 extents;  // half the size
  Vec2 min() const { return center - extents; }
  Vec2 max() const { return center + extents; }
  Vec2 size() const { return extents * 2.0f; }
};

namespace physics_limits {

// Speeds, forces, impulses, positions: anything larger is clamped to this.
inline constexpr float kMaxMagnitude = 1.0e6f;
// Masses are kept in this range so that 1 / mass stays a usable float.
inline constexpr float kMinMass = 1.0e-4f;
inline constexpr float kMaxMass = 1.0e6f;
// Ray and circle casts with no length (or a longer one) reach this far.
inline constexpr float kMaxCastDistance = 1.0e4f;

inline bool Finite(float v) {
  return std::isfinite(v);
}
inline bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline float Clamp(float v, float limit = kMaxMagnitude) {
  return v > limit ? limit : (v < -limit ? -limit : v);
}
inline Vec2 Clamp(Vec2 v, float limit = kMaxMagnitude) {
  return {Clamp(v.x, limit), Clamp(v.y, limit)};
}

}  // namespace physics_limits

}  // namespace engine
