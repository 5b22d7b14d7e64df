#pragma once
// A collider: the shape with which an object touches others, is found by queries and receives contact
// reports.
//
// A collider belongs to the nearest Rigidbody2D on its object or above it (attachedRigidbody); colliders on
// child objects of a body make one compound body with it, placed where their objects are. A collider with no
// body above it is static and follows its transform when that is written. Shapes follow the transform's lossy
// scale (a circle takes the larger axis); a change of scale or of a child's local pose reshapes the collider
// before the next step, keeping its contacts, so nothing touching it sees a new enter. Things touch, and
// point and circle queries find them, at the outline as drawn (polygon corners rounded by Box2D's 0.01 skin);
// rays meet a polygon up to that skin inside it. The body's mass comes from the outlines as drawn, at a
// density of 1.
//
// Triggers (isTrigger) report enter and exit and push nothing; solid colliders report collision enter.
// Switching isTrigger at run time ends the collider's contacts and lets them begin again as the new kind (a
// trigger's exit and the new enters are reported after the next step). A disabled collider, or one on an
// inactive object, is out of the world: it touches nothing and no query finds it; things that were inside a
// disabled trigger get their exit after the next step, but a destroyed collider sends no exit. Queries return
// colliders in creation order: the order in which they first woke. Never reach a collider's Box2D fixtures
// from outside the physics layer, and never keep one across frames.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"

class b2Body;
class b2Fixture;

namespace engine {

class ComponentRegistry;
class PhysicsWorld;
class Rigidbody2D;
class SceneObject;

// One convex piece of a collider in its own space, before scale: a circle or a polygon of 3 to 8 points.
struct ColliderShape {
  enum class Kind { Circle, Polygon };
  Kind kind = Kind::Circle;
  Vec2 center;
  float radius = 0;
  std::array<Vec2, 8> points{};
  int count = 0;
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // The surface; none means the defaults of PhysicsMaterial2D. Removing and restoring it applies to contacts
  // already touching too.
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);
  float friction() const { return material_ ? material_->friction : PhysicsMaterial2D{}.friction; }
  float bounciness() const { return material_ ? material_->bounciness : PhysicsMaterial2D{}.bounciness; }

  // The body this collider moves with, or nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // World-space box around the shape, from the transform as it is now (enabled or not).
  Bounds bounds() const;
  // Whether the world point is inside the shape (false while the collider is out of the world).
  bool OverlapPoint(Vec2 point) const;
  // Rank of this collider in creation order (0 before it wakes).
  uint64_t creationOrder() const { return sequence_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The convex pieces of the shape in the collider's own space, offset included, before scale.
  virtual void LocalShapes(std::vector<ColliderShape>& out) const = 0;
  // Derived setters call this after changing the shape.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend void RegisterPhysicsComponents(ComponentRegistry& registry);

  bool live() const { return world_ != nullptr && isLive_; }
  void Attach();   // onto the nearest body, or a static body of its own
  void Detach();   // fixtures gone, off its body
  void Unbind();   // the world is going away
  void Refresh();  // before a step: follow moves, reparenting, layer and scale changes
  void BuildFixtures(b2Body* body, bool reuse);
  void RebuildFixtures();  // new fixtures in place of the old: touching pairs end and begin again
  void ApplyMaterial();
  Affine2 BodyFrame() const;  // collider space to body space
  // The local poses and scales the shape was built from; false when the body is no longer above this object.
  bool FillKey(std::vector<float>& key) const;
  void RecordKey();
  bool KeyUnchanged() const;  // what FillKey would give now is key_

  // Editor-set fields.
  bool isTrigger_ = false;
  Vec2 offset_;
  std::optional<PhysicsMaterial2D> material_;

  PhysicsWorld* world_ = nullptr;
  uint64_t sequence_ = 0;
  bool isLive_ = false;              // between OnEnable and OnDisable
  Rigidbody2D* attached_ = nullptr;  // the body the fixtures are on
  b2Body* ownBody_ = nullptr;        // the static body of a collider with no Rigidbody2D above it
  const SceneObject* parentAtAttach_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  // The area, centre and inertia about that centre of each piece (density 1, body space, from the outline as
  // drawn), for the body's mass; Box2D's own sums are not used (see Rigidbody2D::ApplyMass).
  struct MassPiece {
    double mass = 0;
    double x = 0, y = 0;
    double inertia = 0;
  };
  std::vector<MassPiece> massPieces_;
  int layer_ = 0;
  std::vector<float> key_;  // what the shape was built from; a difference means a reshape
  mutable std::vector<float> scratchKey_;
  struct StaticPose {
    Vec2 position;
    float rotation = 0;
    bool operator==(const StaticPose&) const = default;
  } staticPose_;
};

}  // namespace engine
