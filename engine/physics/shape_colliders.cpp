/*
 * Turns the circle, box and polygon settings into the ColliderShape pieces that the fixtures are
 * built from, in the object's space with the offset added. Setters check and limit their input,
 * store it and then call ShapeChanged. The polygon caches its convex pieces: Decompose fills
 * pieces_ on first need, and SetPoints clears decomposed_ to have them cut again.
 */
#include "engine/physics/shape_colliders.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/polygon_decomposition.h"

namespace engine {

namespace limits = physics_limits;

namespace {
bool Refuse(const char* setter) {
  log::WarnOnce(std::string(setter) + ": refused a value that is not a finite number");
  return true;
}
}  // namespace

void CircleCollider2D::SetRadius(float radius) {
  if (!limits::Finite(radius) && Refuse("CircleCollider2D::SetRadius")) return;
  radius_ = std::clamp(radius, 0.0f, limits::kMaxMagnitude);
  ShapeChanged();
}

void CircleCollider2D::LocalShapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = offset();
  // Checked again because a radius loaded from a file does not go through SetRadius.
  s.radius = limits::Finite(radius_) ? std::max(radius_, 0.0f) : 0.0f;
  out.push_back(s);
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (!limits::Finite(size) && Refuse("BoxCollider2D::SetSize")) return;
  size_ = {std::clamp(size.x, 0.0f, limits::kMaxMagnitude), std::clamp(size.y, 0.0f, limits::kMaxMagnitude)};
  ShapeChanged();
}

void BoxCollider2D::LocalShapes(std::vector<ColliderShape>& out) const {
  if (!limits::Finite(size_)) return;
  // Half sizes: a size of {2, 1} at offset {3, 0} spans x from 2 to 4 and y from -0.5 to 0.5.
  const Vec2 h{std::max(size_.x, 0.0f) * 0.5f, std::max(size_.y, 0.0f) * 0.5f};
  const Vec2 c = offset();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.points = {Vec2{c.x - h.x, c.y - h.y}, Vec2{c.x + h.x, c.y - h.y}, Vec2{c.x + h.x, c.y + h.y},
              Vec2{c.x - h.x, c.y + h.y}};
  s.count = 4;
  out.push_back(s);
}

void PolygonCollider2D::Awake() {
  Collider::Awake();
  // Reports a bad outline at start even if nothing has asked for the shape; returns at once if it
  // is already cut.
  Decompose();
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  for (const Vec2& p : points) {
    // All points are checked before any is stored, so one bad point leaves the old outline whole.
    if (!limits::Finite(p) && Refuse("PolygonCollider2D::SetPoints")) return;
  }
  // Cross products of points near the float limit overflow to infinity inside Box2D's centroid.
  for (Vec2& p : points)
    p = limits::Clamp(p);
  points_ = std::move(points);
  decomposed_ = false;
  Decompose();
  ShapeChanged();
}

size_t PolygonCollider2D::pieceCount() const {
  Decompose();
  return pieces_.size();
}

void PolygonCollider2D::Decompose() const {
  if (decomposed_) return;
  // Set before the cutting, so a faulty outline is logged once rather than at each query.
  decomposed_ = true;
  PolygonPieces result = DecomposePolygon(points_, b2_maxPolygonVertices);
  pieces_ = std::move(result.pieces);
  if (!result.problem.empty()) {
    log::Error("PolygonCollider2D on '{}': {}", physics_detail::ObjectPath(object()), result.problem);
  }
}

void PolygonCollider2D::LocalShapes(std::vector<ColliderShape>& out) const {
  Decompose();
  const Vec2 c = offset();
  for (const auto& piece : pieces_) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    // Limited to the size of the fixed array in ColliderShape, so the copy below stays inside it.
    s.count = static_cast<int>(std::min(piece.size(), s.points.size()));
    for (size_t i = 0; i < static_cast<size_t>(s.count); ++i)
      s.points[i] = piece[i] + c;
    out.push_back(s);
  }
}

}  // namespace engine
