/*
 * Ties one Box2D body to a scene object, so that transform writes reach the simulation and its
 * results reach the transform. Awake makes the body, OnEnable and OnDisable switch it in and out
 * of the simulation, and OnDestroy releases it and hands its colliders on. Before a step PushPose
 * passes teleports, held impulses and move requests to the body; after it FinishMove and PullPose
 * restore velocities and copy the pose back. lastPose_, lastBodyPosition_ and lastBodyAngle_ are
 * what tell a write by the game from a move by the simulation. Box2D works in radians, the stored
 * fields in degrees.
 */
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kRadToDeg;
using physics_detail::ObjectPath;
using physics_detail::ToB2;
namespace limits = physics_limits;

namespace {

// Dynamic leaves the switch and shares the last return, so a value outside the three kinds also
// becomes a dynamic body.
b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Logged once per setter for the run: a broken caller would otherwise flood the log every frame.
bool Refuse(const char* setter) {
  log::WarnOnce(std::string("Rigidbody2D::") + setter + ": refused a value that is not a finite number");
  // The fixed true lets a setter test, warn and return in one condition: Refuse runs only once the
  // finite test has failed.
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

void Rigidbody2D::Awake() {
  world_ = PhysicsWorld::Find();
  // Without a world body_ stays null, and the other methods then work on the stored fields alone.
  if (!world_) {
    log::WarnOnce("Rigidbody2D: this run has no physics world; bodies stay where they are");
    return;
  }
  // Has to come before CreateBody, which copies the fields into the body definition as they are.
  SanitizeFields();
  // Both must hold: a Sleep() before Awake keeps the body asleep even when startAwake_ is true.
  awake_ = awake_ && startAwake_;
  CreateBody();
  world_->BodyAwake(*this, true);
}

void Rigidbody2D::OnEnable() {
  if (!body_) return;
  // Poses and parents written while the object was inactive hold from here.
  const Pose now = TransformPose();
  if (!(now == lastPose_) && limits::Finite(now.position) && limits::Finite(now.rotation)) {
    // Done while the body is still disabled, so Box2D enters its fixtures in the broad phase at
    // the new place when SetEnabled follows.
    body_->SetTransform(ToB2(now.position), now.rotation * kDegToRad);
    // Read back from the body so that PullPose does not mistake this teleport for movement by the
    // simulation.
    lastBodyPosition_ = FromB2(body_->GetPosition());
    lastBodyAngle_ = body_->GetAngle();
  }
  lastPose_ = now;
  body_->SetEnabled(true);
  world_->BodyLive(*this, true);
  ClaimColliders();
}

void Rigidbody2D::OnDisable() {
  if (!body_) return;
  // Disabled rather than destroyed: the b2Body keeps its velocity and settings and takes setter
  // calls meanwhile.
  body_->SetEnabled(false);
  world_->BodyLive(*this, false);
}

void Rigidbody2D::OnDestroy() {
  if (!world_) return;
  if (body_) ReleaseBody();
  world_->BodyAwake(*this, false);
}

// Replaces unusable field values with defaults, then limits the ranges. A mass of -2 is reported
// and becomes 1, while a linearDrag of -2 passes fix, which asks only for a finite number there,
// and is clamped to 0 without a message.
void Rigidbody2D::SanitizeFields() {
  auto fix = [this](float& v, float fallback, const char* field, bool positive) {
    if (limits::Finite(v) && (!positive || v > 0)) return;
    log::Error("Rigidbody2D on '{}': \"{}\" must be a finite number{}; using {}", ObjectPath(object()), field,
               positive ? " above 0" : "", fallback);
    v = fallback;
  };
  fix(mass_, 1.0f, "mass", true);
  fix(gravityScale_, 1.0f, "gravityScale", false);
  fix(linearDrag_, 0.0f, "linearDrag", false);
  fix(angularDrag_, 0.05f, "angularDrag", false);
  // The clamps come after fix because std::clamp compares, and a NaN would pass through it
  // unchanged.
  mass_ = std::clamp(mass_, limits::kMinMass, limits::kMaxMass);
  gravityScale_ = limits::Clamp(gravityScale_);
  linearDrag_ = std::clamp(linearDrag_, 0.0f, limits::kMaxMagnitude);
  angularDrag_ = std::clamp(angularDrag_, 0.0f, limits::kMaxMagnitude);
}

Rigidbody2D::Pose Rigidbody2D::TransformPose() const {
  // Read before every step for every body; most are at the top of the scene, with no chain to compose.
  const SceneObject& o = object();
  const Transform& t = o.transform();
  // Without a parent the local pose is the world pose.
  if (!o.parent()) return {t.localPosition().xy(), t.localRotation()};
  return {t.position().xy(), t.rotation()};
}

// Makes the body from the fields and the transform; a second call does nothing while a body
// exists. Velocity, spin and the awake flag come from the stored state, which is also where Unbind
// saves them, so a body made again carries on as before.
void Rigidbody2D::CreateBody() {
  if (!world_ || body_) return;
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  const Pose pose = TransformPose();
  if (limits::Finite(pose.position) && limits::Finite(pose.rotation)) {
    def.position = ToB2(pose.position);
    def.angle = pose.rotation * kDegToRad;
  } else {
    log::Error("Rigidbody2D on '{}': its transform is not a finite pose; the body starts at the origin",
               ObjectPath(object()));
  }
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * kDegToRad;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.allowSleep = sleepingAllowed_;
  def.awake = awake_;
  def.fixedRotation = fixedRotation_;
  def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
  // A body made for an inactive object starts out of the simulation, and OnEnable brings it in.
  def.enabled = isActiveAndEnabled();
  def.gravityScale = gravityScale_;
  def.userData.pointer = physics_detail::UserPointer(this);
  body_ = world_->box2d().CreateBody(&def);
  // From here a differing transform pose counts as a write by the game and makes PushPose teleport
  // the body.
  lastPose_ = pose;
  lastBodyPosition_ = FromB2(body_->GetPosition());
  lastBodyAngle_ = body_->GetAngle();
  ApplyMass();
}

void Rigidbody2D::ReleaseBody() {
  if (!body_) return;
  // A copy, because detaching and attaching may change colliders_ and the same list is needed
  // again after the body is gone.
  std::vector<Collider*> moved = colliders_;
  // Detached first, since DestroyBody destroys the fixtures still on the body and would leave the
  // colliders holding dead ones.
  for (Collider* c : moved)
    c->Detach();
  // Box2D tells the joints on it (they read as broken from here).
  world_->box2d().DestroyBody(body_);
  // Cleared at once: the pointer is dangling now, and the other methods take null to mean there is
  // no body.
  body_ = nullptr;
  world_->BodyLive(*this, false);
  // Colliders that stay go to the next body up, or become static where they are.
  for (Collider* c : moved) {
    if (c->alive() && c->isLive_) c->Attach();
  }
}

// Saves what only Box2D knows into the fields CreateBody reads, then forgets the body without
// destroying it. The pose needs no saving, as CreateBody takes it from the transform.
void Rigidbody2D::Unbind() {
  if (body_) {
    velocity_ = FromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
    awake_ = body_->IsAwake();
  }
  body_ = nullptr;
  colliders_.clear();
}

// Sets mass, centre of mass and inertia from the pieces of the attached colliders, in two passes
// because the inertia needs the finished centre. Only dynamic bodies have a mass in Box2D, so the
// others return early.
void Rigidbody2D::ApplyMass() {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  // Summed here in double from the colliders' pieces rather than by b2Body::ResetMassData: Box2D moves the
  // inertia to the body's origin and back in float, and a small shape far from the origin (a huge offset, a
  // child far down a chain) comes back with none, which it asserts on and aborts the run. Fixtures carry no
  // density for that reason.
  double area = 0, sx = 0, sy = 0;
  for (const Collider* c : colliders_) {
    for (const auto& p : c->massPieces_) {
      area += p.mass;
      sx += p.mass * p.x;
      sy += p.mass * p.y;
    }
  }
  double cx = 0, cy = 0, inertia = 0;
  if (area > 0) {
    // The centre is the mean weighted by mass: pieces of mass 1 at x = 0 and mass 3 at x = 4 give
    // area 4, sx 12 and cx 3.
    cx = sx / area;
    cy = sy / area;
    for (const Collider* c : colliders_) {
      for (const auto& p : c->massPieces_) {
        // Parallel axis theorem: each piece adds its own inertia plus its mass times the squared
        // distance to the common centre. In the example above the distances add 1 * 9 + 3 * 1 =
        // 12.
        inertia += p.inertia + p.mass * ((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
      }
    }
  }
  // A body with no area weighs what Box2D gives one (1); a set mass keeps the shape's spread of inertia.
  double mass = useAutoMass_ ? (area > 0 ? area : 1.0) : static_cast<double>(mass_);
  mass = std::clamp(mass, static_cast<double>(limits::kMinMass), static_cast<double>(limits::kMaxMass));
  // Inertia grows in proportion to mass, so a set mass of 10 on an area of 4 multiplies it by 2.5.
  if (area > 0) inertia *= mass / area;

  b2MassData data;
  data.mass = static_cast<float>(mass);
  data.center.Set(static_cast<float>(cx), static_cast<float>(cy));
  data.I = 0;  // no inertia: the body does not turn
  if (inertia > 0 && std::isfinite(inertia) && !fixedRotation_) {
    // b2Body::SetMassData takes the inertia about the origin and subtracts mass * |centre|^2 in float; step
    // the value up until that subtraction leaves something above 0, as its assertion demands.
    const float shift = data.mass * b2Dot(data.center, data.center);
    float about = static_cast<float>(inertia + mass * (static_cast<double>(data.center.x) * data.center.x +
                                                       static_cast<double>(data.center.y) * data.center.y));
    // In float a large shift swallows a small inertia: 16777216 + 0.5 rounds back to 16777216 and
    // the difference is 0. One step up gives 16777218, which leaves 2. The limit of 64 keeps the
    // loop bounded.
    for (int i = 0; i < 64 && !(about - shift > 0); ++i)
      about = std::nextafter(about, HUGE_VALF);
    if (about - shift > 0 && std::isfinite(about)) data.I = about;
  }
  body_->SetMassData(&data);
}

void Rigidbody2D::ClaimColliders() {
  // A body added at run time (or coming back) takes over the colliders below it that have no nearer body.
  for (Collider* c : world_->liveColliders_) {
    if (c->attached_ == this || !c->alive()) continue;
    const SceneObject& o = c->object();
    // Only colliders on this object or below it can belong to the body.
    if (&o != &object() && !o.IsChildOf(object())) continue;
    // A collider with another body nearer up the chain stays with that one.
    if (o.GetComponentInParent<Rigidbody2D>() != this) continue;
    c->Detach();
    c->Attach();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The step

void Rigidbody2D::PushPose() {
  // Runs before a step and expects body_ and world_ to be set. The order matters: a teleport comes
  // first, so a move request is measured from the new pose.
  const Pose now = TransformPose();
  if (!(now == lastPose_)) {
    if (limits::Finite(now.position) && limits::Finite(now.rotation)) {
      // SetTransform leaves the velocity alone, so a moving dynamic body carries on from the new
      // place.
      body_->SetTransform(ToB2(limits::Clamp(now.position)), limits::Clamp(now.rotation) * kDegToRad);
      lastBodyPosition_ = FromB2(body_->GetPosition());
      lastBodyAngle_ = body_->GetAngle();
      if (bodyType_ == RigidbodyType2D::Static) {
        // A static body does not wake others by itself; without this, sleeping bodies that rested
        // on it would hang in the air.
        WakeTouching();
      } else {
        body_->SetAwake(true);
      }
    } else {
      log::WarnOnce("Rigidbody2D: a transform was given a pose that is not finite; its body stays where it was");
    }
    lastPose_ = now;
  }
  // Collected by AddImpulse while there was no enabled body; cleared after use so that it acts
  // once.
  if (pendingImpulse_.x != 0 || pendingImpulse_.y != 0) {
    body_->ApplyLinearImpulseToCenter(ToB2(pendingImpulse_), true);
    pendingImpulse_ = {};
  }
  if (pendingAngularImpulse_ != 0) {
    body_->ApplyAngularImpulse(pendingAngularImpulse_, true);
    pendingAngularImpulse_ = 0;
  }
  if (hasMovePosition_ || hasMoveRotation_) {
    // When only a position or only an angle was asked for, the other keeps its present value.
    const b2Vec2 target = hasMovePosition_ ? ToB2(movePosition_) : body_->GetPosition();
    const float targetAngle = hasMoveRotation_ ? moveRotation_ * kDegToRad : body_->GetAngle();
    hasMovePosition_ = hasMoveRotation_ = false;
    if (bodyType_ == RigidbodyType2D::Kinematic) {
      // Moving there by velocity for one step pushes what is in the way; teleporting would not.
      velocityBeforeMove_ = FromB2(body_->GetLinearVelocity());
      // Kept in radians per second as Box2D gives it, unlike angularVelocity_, so FinishMove can
      // put it back without converting.
      angularVelocityBeforeMove_ = body_->GetAngularVelocity();
      const float inv = 1.0f / world_->stepSeconds_;
      // Velocity is distance over step time: 1 unit in a step of 0.02 s needs 50 units per second,
      // and one step later the body has arrived.
      body_->SetLinearVelocity(inv * (target - body_->GetPosition()));
      body_->SetAngularVelocity(inv * (targetAngle - body_->GetAngle()));
      body_->SetAwake(true);
      moving_ = true;
    } else {
      body_->SetTransform(target, targetAngle);
      body_->SetAwake(true);
    }
  }
}

void Rigidbody2D::FinishMove() {
  // moving_ is set only by a kinematic move in PushPose. Restoring the old velocity ends the move
  // after one step; otherwise the body would drift on past its target.
  if (!moving_ || !body_) return;
  moving_ = false;
  body_->SetLinearVelocity(ToB2(velocityBeforeMove_));
  body_->SetAngularVelocity(angularVelocityBeforeMove_);
}

void Rigidbody2D::PullPose() {
  if (!body_ || bodyType_ == RigidbodyType2D::Static) return;
  const b2Vec2& p = body_->GetPosition();
  const float a = body_->GetAngle();
  // An unmoved body, such as a sleeping one, leaves the transform untouched. The exact comparison
  // works because both values were copied from the body.
  if (p.x == lastBodyPosition_.x && p.y == lastBodyPosition_.y && a == lastBodyAngle_) return;
  Transform& t = transform();
  // Physics is flat, so the transform keeps its own z.
  t.SetPosition({p.x, p.y, t.position().z});
  t.SetRotation(a * kRadToDeg);
  lastBodyPosition_ = FromB2(p);
  lastBodyAngle_ = a;
  // Read back rather than kept as written: a parent's rounding must not look like a write by the game.
  lastPose_ = TransformPose();
}

void Rigidbody2D::WakeTouching() {
  if (body_ && world_) physics_detail::WakeAround(world_->box2d(), body_);
}

// ---------------------------------------------------------------------------------------------------------------
// Fields

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  // Drops a kinematic move under way, so that FinishMove does not give the old velocity to a body
  // of the new kind.
  moving_ = false;
  body_->SetType(ToB2(type));
  // SetType makes Box2D work out the mass from the fixtures, which carry no density, so the real
  // mass has to be set again.
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
  useAutoMass_ = automatic;
  ApplyMass();
}

float Rigidbody2D::mass() const {
  // The body's own mass, which is how an automatic mass can be read.
  if (body_ && bodyType_ == RigidbodyType2D::Dynamic) return body_->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float mass) {
  if (!limits::Finite(mass) && Refuse("SetMass")) return;
  if (mass <= 0) {
    log::WarnOnce("Rigidbody2D::SetMass: refused a mass that is not above 0");
    return;
  }
  // With automatic mass on the value is only stored, and takes effect once SetUseAutoMass(false)
  // runs ApplyMass.
  mass_ = std::clamp(mass, limits::kMinMass, limits::kMaxMass);
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!limits::Finite(scale) && Refuse("SetGravityScale")) return;
  gravityScale_ = limits::Clamp(scale);
  if (!body_) return;
  body_->SetGravityScale(gravityScale_);
  // A sleeping body is not integrated and would not feel the new gravity.
  body_->SetAwake(true);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  if (!limits::Finite(drag) && Refuse("SetLinearDrag")) return;
  linearDrag_ = std::clamp(drag, 0.0f, limits::kMaxMagnitude);
  if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!limits::Finite(drag) && Refuse("SetAngularDrag")) return;
  angularDrag_ = std::clamp(drag, 0.0f, limits::kMaxMagnitude);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (!body_) return;
  body_->SetFixedRotation(fixed);
  // SetFixedRotation resets the mass data in Box2D as well, and the inertia depends on the flag.
  ApplyMass();
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
  sleepingAllowed_ = allowed;
  if (body_) body_->SetSleepingAllowed(allowed);
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// ---------------------------------------------------------------------------------------------------------------
// Motion

Vec2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : TransformPose().position;
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRadToDeg : TransformPose().rotation;
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!limits::Finite(velocity) && Refuse("SetVelocity")) return;
  // Stored as well as passed on, so a value set before Awake goes into the definition in
  // CreateBody.
  velocity_ = limits::Clamp(velocity);
  if (body_) body_->SetLinearVelocity(ToB2(velocity_));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!limits::Finite(degreesPerSecond) && Refuse("SetAngularVelocity")) return;
  angularVelocity_ = limits::Clamp(degreesPerSecond);
  if (body_) body_->SetAngularVelocity(angularVelocity_ * kDegToRad);
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (!limits::Finite(force) && Refuse("AddForce")) return;
  // Without a body the force is dropped; only impulses are held for later.
  if (body_) body_->ApplyForceToCenter(ToB2(limits::Clamp(force)), true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (!limits::Finite(impulse) && Refuse("AddImpulse")) return;
  impulse = limits::Clamp(impulse);
  // Out of the simulation the colliders are off the body, so its mass is not its own: wait for the next step.
  if (body_ && body_->IsEnabled()) {
    body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
  } else {
    // Held impulses add up until PushPose applies them, and the sum is clamped again so that many
    // calls cannot grow it without bound.
    pendingImpulse_ = limits::Clamp(pendingImpulse_ + impulse);
  }
}

void Rigidbody2D::AddTorque(float torque) {
  if (!limits::Finite(torque) && Refuse("AddTorque")) return;
  if (body_) body_->ApplyTorque(limits::Clamp(torque), true);
}

void Rigidbody2D::AddAngularImpulse(float impulse) {
  if (!limits::Finite(impulse) && Refuse("AddAngularImpulse")) return;
  impulse = limits::Clamp(impulse);
  if (body_ && body_->IsEnabled()) {
    body_->ApplyAngularImpulse(impulse, true);
  } else {
    pendingAngularImpulse_ = limits::Clamp(pendingAngularImpulse_ + impulse);
  }
}

void Rigidbody2D::Sleep() {
  // The flag counts while there is no body; with one, IsAwake asks Box2D, which may have changed
  // the state since.
  awake_ = false;
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  awake_ = true;
  if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const {
  return body_ ? body_->IsAwake() : awake_;
}

void Rigidbody2D::MovePosition(Vec2 position) {
  if (!limits::Finite(position) && Refuse("MovePosition")) return;
  // Only noted here and carried out by PushPose, so a second call before the step replaces the
  // first.
  movePosition_ = limits::Clamp(position);
  hasMovePosition_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!limits::Finite(degrees) && Refuse("MoveRotation")) return;
  moveRotation_ = limits::Clamp(degrees);
  hasMoveRotation_ = true;
}

}  // namespace engine
