#pragma once
// The physics of the loaded scene: one Box2D world, stepped at the engine's fixed steps, with the queries the
// game asks of it and the contact and trigger reports it delivers.
//
// Each FixedStep: transforms written since the last step are pushed to their bodies (static and kinematic
// ones teleport, a dynamic one takes the written pose and keeps its velocity), the world takes one step of
// the given length (8 velocity and 3 position iterations), moved bodies are written back to their transforms,
// and then the reports collected during the step are delivered. Box2D's callbacks only collect: nothing
// reaches game code and nothing is created or destroyed while the world is locked, so report handlers may
// destroy bodies and colliders, switch body types, set velocities and (de)activate objects. Reports are
// delivered ordered by the two colliders' creation order (lower one first, then the higher), never by
// address; within one pair, in the order they happened. A report goes to every live component of the
// collider's object, enabled or not, and, when the collider sits below its body's object, to the components
// of that object too.
//
// Layers: an object's layer decides whom its colliders touch, through project.json's "collisionMatrix", an
// object mapping a layer name to the names of the layers it does NOT collide with (either side may list the
// pair):
//   "collisionMatrix": {"Monster": ["PieceLayer"], "PieceLayer": ["PieceLayer"]}
// Everything collides unless listed. Query masks are layer bit masks (Project::LayerMask).
//
// The world is rebuilt when a scene loads, with the scene settings' "gravity": [x, y] (default (0, -9.81));
// bodies of persistent objects move into the new world with their velocities. Inactive objects have no part
// in a step: their bodies are out of the simulation and are not visited. Around Box2D's own step the layer
// only compares poses and scales and touches Box2D where something changed; a step in which nothing is made
// or reshaped allocates nothing once its lists have grown (bench/README.md measures what is left). Game code
// never sees Box2D: only this layer includes its headers.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/physics/physics_types.h"

class b2World;
class b2Body;

namespace engine {

class Collider;
class Joint2D;
class Project;
class Rigidbody2D;

struct RaycastHit2D {
  Collider* collider = nullptr;
  Vec2 point;   // where the ray (or the circle's surface) first touches the collider
  Vec2 normal;  // the collider's surface normal there
  float distance = 0;
  float fraction = 0;  // distance / the cast's length
};

// The layer pairs that do not collide, read from project.json (see above).
class CollisionMatrix {
 public:
  CollisionMatrix();
  // Throws ContentError naming project.json and the fault.
  static CollisionMatrix Parse(const nlohmann::json& settings, const Project& project);
  bool Collide(int layerA, int layerB) const;
  void Set(int layerA, int layerB, bool collide);

 private:
  std::vector<uint32_t> masks_;  // per layer: the layers it collides with
};

class PhysicsWorld : public Subsystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  // Reads the collision matrix from the project (throws ContentError when it is malformed).
  explicit PhysicsWorld(const Project& project);
  PhysicsWorld();  // the running engine's project
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's physics, or nullptr when the run has none.
  static PhysicsWorld* Find();

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  const CollisionMatrix& collisionMatrix() const { return matrix_; }
  void SetLayerCollision(int layerA, int layerB, bool collide);

  void FixedStep(double seconds) override;
  void SceneLoaded(const nlohmann::json& settings) override;

  // Queries see what the last step left (and what was added or moved since), triggers included. Results hold
  // raw pointers for immediate use: keep a Ref to anything kept beyond the current call chain. All-hits
  // queries list each collider once, in creation order; first-hit queries give the nearest.
  std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, uint32_t mask = kAllLayers) const;
  std::vector<Collider*> OverlapPointAll(Vec2 point, uint32_t mask = kAllLayers) const;
  // Rays never report a collider they start inside. A distance of infinity (the default) reaches
  // physics_limits::kMaxCastDistance.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                      uint32_t mask = kAllLayers) const;
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                       uint32_t mask = kAllLayers) const;
  // A circle swept along the direction; colliders it overlaps at the start are not reported.
  std::optional<RaycastHit2D> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kUnlimited,
                                         uint32_t mask = kAllLayers) const;

 private:
  friend class Rigidbody2D;
  friend class Collider;
  friend class Joint2D;
  struct Impl;

  b2World& box2d() const;
  b2Body* ground() const;  // static, at the origin: what joints without a connected body hold on to
  uint64_t NextColliderSequence() { return ++colliderSequence_; }
  void BodyLive(Rigidbody2D& body, bool live);
  void ColliderLive(Collider& collider, bool live);
  void JointLive(Joint2D& joint, bool live);
  void BodyAwake(Rigidbody2D& body, bool registered);
  void PushTransforms();
  void PullBodies();
  void DeliverReports();
  void Rebuild(Vec2 gravity);

  CollisionMatrix matrix_;
  std::unique_ptr<Impl> impl_;
  float stepSeconds_ = 1.0f / 60.0f;  // of the step under way (kinematic moves need it)
  uint64_t colliderSequence_ = 0;
  std::vector<Rigidbody2D*> bodies_;      // every body that woke, in waking order
  std::vector<Rigidbody2D*> liveBodies_;  // bodies in the simulation
  std::vector<Collider*> liveColliders_;  // colliders in the world
  std::vector<Joint2D*> liveJoints_;      // enabled joints, made or waiting for their bodies
};

}  // namespace engine
