/*
 * Pins or welds the body on a joint's object to another body, or to the world's ground body when
 * no connection is set. The anchor and connection setters store their value and call Rebuild,
 * while enabling goes to TryCreate, which waits until both Box2D bodies exist, converts the
 * anchors and passes them to the subclass's Make. PhysicsWorld calls TryCreate again before each
 * step for a joint that is neither made nor broken. The Box2D world owns what joint_ points to, so
 * the pointer has to be dropped when that world or either body goes.
 */
#include "engine/physics/joint_2d.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/component_registry.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kRadToDeg;
using physics_detail::ObjectPath;
using physics_detail::ToB2;
namespace limits = physics_limits;

namespace {
// Returns true whatever happens, so a setter can chain it with && after its finite test and leave
// early; a finite value short-circuits the test and logs nothing.
bool Refuse(const char* setter) {
  log::WarnOnce(std::string(setter) + ": refused a value that is not a finite number");
  return true;
}

// From the local space of a body's transform to the body's own frame, and back (a zero scale keeps the
// point).
Vec2 Scaled(Vec2 p, const Rigidbody2D& body) {
  const Vec3 s = body.transform().lossyScale();
  return {p.x * s.x, p.y * s.y};
}
// Undoes Scaled axis by axis: at a scale of (2, 1) the point (0.5, 3) scales to (1, 3) and comes
// back as (0.5, 3).
Vec2 Unscaled(Vec2 p, const Rigidbody2D& body) {
  const Vec3 s = body.transform().lossyScale();
  return {s.x != 0 ? p.x / s.x : p.x, s.y != 0 ? p.y / s.y : p.y};
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Joint2D

Rigidbody2D* Joint2D::connectedBody() const {
  return connectedBody_.get();
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  Rebuild();
}

void Joint2D::SetAnchor(Vec2 anchor) {
  if (!limits::Finite(anchor) && Refuse("Joint2D::SetAnchor")) return;
  anchor_ = limits::Clamp(anchor);
  Rebuild();
}

void Joint2D::SetConnectedAnchor(Vec2 anchor) {
  if (!limits::Finite(anchor) && Refuse("Joint2D::SetConnectedAnchor")) return;
  connectedAnchor_ = limits::Clamp(anchor);
  Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigureConnectedAnchor_ = on;
  Rebuild();
}

void Joint2D::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Rebuild();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
  return object().GetComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (!world_) return;
  registered_ = true;
  world_->JointLive(*this, true);
  broken_ = false;
  TryCreate();
}

void Joint2D::OnDisable() {
  DestroyJoint();
  if (world_ && registered_) world_->JointLive(*this, false);
  registered_ = false;
}

// May run after OnDisable, or after PhysicsWorld has dropped a destroyed joint before a step;
// joint_ and registered_ are cleared by then, so nothing is undone twice.
void Joint2D::OnDestroy() {
  DestroyJoint();
  if (world_ && registered_) world_->JointLive(*this, false);
  registered_ = false;
}

void Joint2D::Rebuild() {
  // While the joint is not registered a setter only stores its value, which TryCreate reads once
  // the joint is enabled.
  if (!registered_) return;
  DestroyJoint();
  broken_ = false;
  TryCreate();
}

void Joint2D::TryCreate() {
  if (!world_ || joint_ || broken_) return;
  Rigidbody2D* own = object().GetComponent<Rigidbody2D>();
  const char* kind = type() ? type()->name().c_str() : "Joint2D";
  if (!own) {
    if (!missingBodyLogged_) {
      log::Error("{} on '{}' needs a Rigidbody2D on its object; the joint does nothing", kind, ObjectPath(object()));
    }
    missingBodyLogged_ = true;
    broken_ = true;
    return;
  }
  if (!own->body_) return;  // wakes later; tried again before each step
  Rigidbody2D* other = connectedBody_.get();
  // A connection that was set but no longer resolves must not pass as null, or the joint would be
  // pinned to the ground body instead.
  if (connectedBody_.slotId().generation != 0 && !other) {
    broken_ = true;  // the connected body was destroyed before the joint was made
    return;
  }
  if (other == own) {
    log::Error("{} on '{}' is connected to its own body; the joint does nothing", kind, ObjectPath(object()));
    broken_ = true;
    return;
  }
  if (other && !other->body_) return;
  b2Body* connected = other ? other->body_ : world_->ground();
  // Game code finds anchors with InverseTransformPoint, which divides by the transform's scale; Box2D's body
  // frame has none, so a plank drawn at twice its size would otherwise be pinned at half the distance from
  // its centre.
  const Vec2 ownLocal = Scaled(anchor_, *own);
  if (autoConfigureConnectedAnchor_) {
    // Takes our anchor through world space into the connected body's frame. With unrotated bodies,
    // ours at (3, 0) with ownLocal (1, 0) gives world (4, 0); a connected body at (2, 0) sees that
    // as (2, 0), stored as (1, 0) if its scale is 2. The ground body sits at the origin, so its
    // local point is already in world space.
    const Vec2 local = FromB2(connected->GetLocalPoint(own->body_->GetWorldPoint(ToB2(ownLocal))));
    connectedAnchor_ = other ? Unscaled(local, *other) : local;
  }
  const Vec2 connectedLocal = other ? Scaled(connectedAnchor_, *other) : connectedAnchor_;
  joint_ = Make(world_->box2d(), connected, own->body_, connectedLocal, ownLocal);
  // Lets the destruction listener find this component and call BodyGone when Box2D removes the
  // joint along with a body.
  joint_->GetUserData().pointer = physics_detail::UserPointer(this);
}

// Box2D does not call the destruction listener for a joint destroyed directly, so this leaves
// broken_ as it was.
void Joint2D::DestroyJoint() {
  if (joint_ && world_) world_->box2d().DestroyJoint(joint_);
  joint_ = nullptr;
}

// Only forgets the pointer, because the old b2World frees its own joints. Clearing broken_ lets
// PhysicsWorld::Rebuild try the joint again in the new world.
void Joint2D::Unbind() {
  joint_ = nullptr;
  broken_ = false;
}

// Called while Box2D is destroying a body and about to free the joint itself, so the joint must
// not be destroyed here. Setting broken_ keeps PhysicsWorld from trying again before the next
// step.
void Joint2D::BodyGone() {
  joint_ = nullptr;
  broken_ = true;
}

// ---------------------------------------------------------------------------------------------------------------
// HingeJoint2D

b2Joint* HingeJoint2D::Make(b2World& world, b2Body* connected, b2Body* own, Vec2 connectedLocal, Vec2 ownLocal) {
  // The connected body is Box2D's A and ours its B, so a positive motor speed turns ours counter-clockwise.
  b2RevoluteJointDef def;
  def.bodyA = connected;
  def.bodyB = own;
  def.localAnchorA = ToB2(connectedLocal);
  def.localAnchorB = ToB2(ownLocal);
  // Makes the present pose the zero of jointAngle: a body at 90 degrees on one at 30 stores 60
  // degrees (in radians) and reads 0.
  def.referenceAngle = own->GetAngle() - connected->GetAngle();
  def.collideConnected = enableCollision();
  def.enableMotor = useMotor_;
  def.motorSpeed = motorSpeed_ * kDegToRad;
  def.maxMotorTorque = maxMotorTorque_;
  return world.CreateJoint(&def);
}

void HingeJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableMotor(on);
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond) {
  if (!limits::Finite(degreesPerSecond) && Refuse("HingeJoint2D::SetMotorSpeed")) return;
  motorSpeed_ = limits::Clamp(degreesPerSecond);
  // Changes the live joint rather than calling Rebuild, which would take a new reference angle and
  // set jointAngle back to 0.
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMotorSpeed(motorSpeed_ * kDegToRad);
}

void HingeJoint2D::SetMaxMotorTorque(float torque) {
  if (!limits::Finite(torque) && Refuse("HingeJoint2D::SetMaxMotorTorque")) return;
  maxMotorTorque_ = std::clamp(torque, 0.0f, limits::kMaxMagnitude);
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMaxMotorTorque(maxMotorTorque_);
}

float HingeJoint2D::jointAngle() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRadToDeg : 0.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// FixedJoint2D

b2Joint* FixedJoint2D::Make(b2World& world, b2Body* connected, b2Body* own, Vec2 connectedLocal, Vec2 ownLocal) {
  b2WeldJointDef def;
  def.bodyA = connected;
  def.bodyB = own;
  def.localAnchorA = ToB2(connectedLocal);
  def.localAnchorB = ToB2(ownLocal);
  // The weld holds the relative angle the bodies have at this moment, so a rebuild after they have
  // turned keeps the new angle.
  def.referenceAngle = own->GetAngle() - connected->GetAngle();
  def.collideConnected = enableCollision();
  def.stiffness = 0.0f;  // rigid
  def.damping = 0.0f;
  return world.CreateJoint(&def);
}

}  // namespace engine
