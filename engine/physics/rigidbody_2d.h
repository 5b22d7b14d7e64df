#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under gravity, forces and
// contacts.
//
// Dynamic bodies are moved by the simulation, which writes their pose back into the transform after every
// physics step; kinematic bodies move only by their velocity or MovePosition and push dynamic ones aside;
// static bodies never move by themselves. Writing the transform of any body teleports it at the next step (a
// dynamic one keeps its velocity). Angles and angular velocities are in degrees, counter-clockwise positive,
// like the transform.
//
// The body exists from Awake to OnDestroy; while its object is inactive (or the component disabled) it is out
// of the simulation, and poses, velocities and fields written meanwhile hold when it comes back. Values read
// before Awake, or in a run without a PhysicsWorld, are the stored ones. Setters refuse NaN and infinities
// (see physics_types.h). A body added at run time takes over the colliders on and below its object; one
// destroyed hands them to the next body up, or leaves them static where it stopped. Switching the body type
// keeps the body, but Box2D drops its contacts: what still touches it begins again, with a new collision
// enter after the next step. Never keep a pointer to one across frames: keep a Ref; never call it from
// another thread.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Collider;
class ComponentRegistry;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Discrete still stops dynamic bodies tunnelling through static ones; Continuous also checks moving ones
// against each other (for small, fast pieces).
enum class CollisionDetectionMode2D { Discrete, Continuous };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  // With automatic mass the mass comes from the colliders' areas as drawn (density 1); otherwise it is
  // mass(), and the inertia keeps the shapes' spread. Either way the centre of mass is the shapes' centroid.
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool automatic);
  float mass() const;
  void SetMass(float mass);  // used while automatic mass is off
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  bool sleepingAllowed() const { return sleepingAllowed_; }
  void SetSleepingAllowed(bool allowed);
  bool startAwake() const { return startAwake_; }  // read when the body is made
  CollisionDetectionMode2D collisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetectionMode2D mode);

  // Where the simulation has the body (the transform's pose before Awake).
  Vec2 position() const;
  float rotation() const;
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // Forces and torques act during the next step; impulses change the velocity at once. All wake the body.
  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);  // at the centre of mass
  void AddTorque(float torque);
  void AddAngularImpulse(float impulse);  // the angular velocity changes by impulse / inertia (radians per second)

  void Sleep();
  void WakeUp();
  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }

  // For kinematic bodies: reach this pose by the end of the next step, moving (and pushing) on the way rather
  // than teleporting. Other kinds are placed there at the next step.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class Joint2D;
  friend void RegisterPhysicsComponents(ComponentRegistry& registry);

  struct Pose {
    Vec2 position;
    float rotation = 0;
    bool operator==(const Pose&) const = default;
  };

  void SanitizeFields();
  void CreateBody();
  void ReleaseBody();  // colliders move to the next body up, or become static
  void Unbind();       // the world is going away: forget the body, keep the state
  void ApplyMass();
  void ClaimColliders();  // colliders below that now belong to this body
  Pose TransformPose() const;
  void PushPose();    // before a step
  void PullPose();    // after a step
  void FinishMove();  // after a step, for MovePosition on kinematic bodies
  void WakeTouching();

  // Editor-set fields (defaults here; files override).
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool useAutoMass_ = true;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool fixedRotation_ = false;
  bool sleepingAllowed_ = true;
  bool startAwake_ = true;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;

  // Run-time state kept while there is no body (before Awake, or while the world is rebuilt).
  Vec2 velocity_;
  float angularVelocity_ = 0;  // degrees per second
  bool awake_ = true;
  Vec2 pendingImpulse_;
  float pendingAngularImpulse_ = 0;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vec2 movePosition_;
  float moveRotation_ = 0;
  bool moving_ = false;  // a kinematic move is under way in this step
  Vec2 velocityBeforeMove_;
  float angularVelocityBeforeMove_ = 0;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;  // attached, in the order they attached
  Pose lastPose_;                     // the transform's world pose when we last wrote or read it
  Vec2 lastBodyPosition_;
  float lastBodyAngle_ = 0;  // radians
};

}  // namespace engine
