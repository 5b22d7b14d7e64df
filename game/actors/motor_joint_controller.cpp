/*
 * Builds a motorised hinge at the hub's position when the level object starts, then eases the
 * motor's speed whenever the button switches it. Start picks two colliders, makes sure both have
 * bodies and joins them; if it gives up early, jointScript stays unset and the other methods do
 * nothing. ButtonPressedMessage only flips the state and sets a target speed, and Update moves the
 * hinge towards that target frame by frame.
 */
#include "game/actors/motor_joint_controller.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/joint_builder_support.h"

namespace game {

namespace {
constexpr float kApproachRate = 10;  // per second
constexpr float kSnap = 0.01f;
}  // namespace

void MotorJointController::Start() {
  InitMovieClipBase(0, false);
  loopControllerScript = object().GetComponent<LoopSoundScript>();

  const engine::Vec3 here = transform().position();
  const std::vector<engine::Collider*> found = CollidersAtPointForJoint({here.x, here.y});
  const bool bothGiven = firstBody && secondBody;
  // Past this line either both bodies were given or exactly two colliders were found, so found[0]
  // and found[1] below exist whenever they are read.
  if (found.size() != 2 && !bothGiven) return;

  engine::Collider* a = firstBody ? firstBody.get() : found[0];
  engine::Collider* b = secondBody ? secondBody.get() : found[1];
  // One given body and two found can name the same object twice: a hinge of a body to itself holds nothing.
  if (&a->object() == &b->object()) return;
  BodyForJoint(a->object());
  if (!b->object().GetComponent<engine::Rigidbody2D>()) {
    BodyForJoint(b->object());
    // The body just made is kinematic: it must be the hinge's fixed side, and the other one is driven.
    if (!firstBody && !secondBody) std::swap(a, b);
  }
  // Looked up after the possible swap, so that bodyA belongs to the hinge's own object and bodyB
  // to the connected one.
  engine::Rigidbody2D* bodyA = a->object().GetComponent<engine::Rigidbody2D>();
  engine::Rigidbody2D* bodyB = b->object().GetComponent<engine::Rigidbody2D>();

  engine::HingeJoint2D& hinge = a->object().AddComponent<engine::HingeJoint2D>();
  hinge.SetEnableCollision(false);
  hinge.SetAutoConfigureConnectedAnchor(false);
  hinge.SetConnectedBody(bodyB);
  // Both anchors come from the same world point, so the hinge starts without pulling the bodies
  // together. For a hub at (3, 2), an unturned, unscaled body at (1, 2) gets the anchor (2, 0).
  hinge.SetAnchor(bodyA->transform().InverseTransformPoint({here.x, here.y}));
  hinge.SetConnectedAnchor(bodyB->transform().InverseTransformPoint({here.x, here.y}));
  hinge.SetUseMotor(true);
  jointScript = &hinge;

  if (cycled) {
    // The first start goes straight to full power; only button switches are eased.
    hinge.SetMotorSpeed(power);
    _isStopped = false;
    PlayTurning();
    if (LoopSoundScript* loop = loopControllerScript.get()) loop->StartLoop();
  } else {
    hinge.SetMotorSpeed(0);
    _isStopped = true;
  }
  object().SetParent(&b->object());
}

void MotorJointController::PlayTurning() {
  if (AnimationMovieClipController* clip = _animation.get())
    clip->PlayAnimation("onlyOneAnimation", {}, false, true, 0, delayBetweenFrames, 0, {});
}

void MotorJointController::ButtonPressedMessage() {
  if (!jointScript) return;
  _isChangingSpeed = true;
  // A press during a change just turns the target round, and the speed carries on from its present
  // value.
  _isStopped = !_isStopped;
  LoopSoundScript* loop = loopControllerScript.get();
  if (!_isStopped) {
    _finalSpeed = power;
    PlayTurning();
    if (loop) loop->StartLoop();
  } else {
    _finalSpeed = 0;
    if (AnimationMovieClipController* clip = _animation.get()) clip->StopAnimation();
    if (loop) loop->StopLoop();
  }
}

void MotorJointController::Update() {
  engine::HingeJoint2D* hinge = jointScript.get();
  if (!_isChangingSpeed || !hinge) return;
  const float dt = engine::Engine::Current().time().deltaTime;
  float speed = hinge->motorSpeed();
  // At 0.02 s per frame the step is a fifth of the gap: towards 10 the speed goes 0, 2, 3.6. The
  // clamp keeps a frame longer than 0.1 s from overshooting.
  speed += (_finalSpeed - speed) * std::clamp(dt * kApproachRate, 0.0f, 1.0f);
  // The gap shrinks by a fraction and would never quite close, so the last hundredth is jumped: a
  // start towards 10 ends once the speed passes 9.99.
  if (!_isStopped && power < speed + kSnap) {
    speed = power;
    _isChangingSpeed = false;
  } else if (_isStopped && speed - kSnap < 0) {
    speed = 0;
    _isChangingSpeed = false;
  }
  hinge->SetMotorSpeed(speed);
}

}  // namespace game
