#pragma once
// The three collider shapes: a circle, a box and a polygon, each placed at the collider's offset in its
// object's space and scaled by the object's lossy scale.
//
// A polygon may be concave or have more than eight points: it is cut into convex pieces of at most eight
// points, still one collider (one report, one query result). A polygon that crosses itself is logged as an
// error and stands in as its convex hull; one with fewer than three distinct points has no shape at all.
// Setters refuse non-finite sizes and points, take negative sizes as 0 and clamp huge ones. The shapes never
// touch Box2D themselves: they only describe their pieces, and Collider builds the fixtures.
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class CircleCollider2D : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void LocalShapes(std::vector<ColliderShape>& out) const override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry& registry);
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void LocalShapes(std::vector<ColliderShape>& out) const override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry& registry);
  Vec2 size_{1, 1};
};

class PolygonCollider2D : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  // How many convex pieces the outline was cut into.
  size_t pieceCount() const;

  void Awake() override;

 protected:
  void LocalShapes(std::vector<ColliderShape>& out) const override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry& registry);
  void Decompose() const;

  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  mutable std::vector<std::vector<Vec2>> pieces_;
  mutable bool decomposed_ = false;
};

}  // namespace engine
