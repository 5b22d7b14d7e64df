#pragma once
// Joints: a hinge (a pin with an optional motor) and a fixed joint (a weld), holding the body on this object
// to a connected body, or to the world when none is set.
//
// The anchor is in the local space of this body's transform and the connected anchor in the connected body's,
// scale included, as Transform::InverseTransformPoint gives them (in world space when connected to the
// world); neither is worked out from the other unless autoConfigureConnectedAnchor is on, and the two bodies
// do not collide with each other unless enableCollision is on. There are no limits, springs or break forces.
// The joint is made once both bodies exist and is rebuilt when an anchor or the connection changes; a later
// change of scale does not move it.
//
// When either body goes away (its object or its Rigidbody2D destroyed) the joint goes too and reads as
// broken; it never reaches a body that is gone. Disabling the joint removes it; enabling it makes it again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class ComponentRegistry;
class PhysicsWorld;
class Rigidbody2D;

class Joint2D : public Component {
 public:
  Rigidbody2D* connectedBody() const;
  void SetConnectedBody(Rigidbody2D* body);  // nullptr: the world
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 anchor);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  // This object's body, which the joint needs.
  Rigidbody2D* attachedRigidbody() const;
  // True once a body the joint held has gone; the joint does nothing more until it is enabled again.
  bool broken() const { return broken_; }
  // True while the joint acts in the simulation.
  bool active() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The anchors come in each body's own frame (no scale), as Box2D wants them.
  virtual b2Joint* Make(b2World& world, b2Body* connected, b2Body* own, Vec2 connectedLocal, Vec2 ownLocal) = 0;
  void Rebuild();
  b2Joint* joint_ = nullptr;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsComponents(ComponentRegistry& registry);

  void TryCreate();  // makes the joint when both bodies exist
  void DestroyJoint();
  void Unbind();
  void BodyGone();  // Box2D destroyed it with a body

  Ref<Rigidbody2D> connectedBody_;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = false;
  bool enableCollision_ = false;

  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
  bool broken_ = false;
  bool missingBodyLogged_ = false;
};

class HingeJoint2D : public Joint2D {
 public:
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  // Positive speeds turn this body counter-clockwise relative to the connected one. Cheap to set every frame.
  float motorSpeed() const { return motorSpeed_; }  // degrees per second
  void SetMotorSpeed(float degreesPerSecond);
  float maxMotorTorque() const { return maxMotorTorque_; }
  void SetMaxMotorTorque(float torque);

  // This body's angle relative to the connected one, 0 when the joint was made; degrees and degrees per
  // second.
  float jointAngle() const;
  float jointSpeed() const;

 protected:
  b2Joint* Make(b2World& world, b2Body* connected, b2Body* own, Vec2 connectedLocal, Vec2 ownLocal) override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry& registry);
  bool useMotor_ = false;
  float motorSpeed_ = 0;
  float maxMotorTorque_ = 10000.0f;
};

class FixedJoint2D : public Joint2D {
 protected:
  b2Joint* Make(b2World& world, b2Body* connected, b2Body* own, Vec2 connectedLocal, Vec2 ownLocal) override;
};

}  // namespace engine
