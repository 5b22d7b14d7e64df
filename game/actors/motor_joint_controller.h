#pragma once
// A motor: a motorised hinge between the two bodies under its hub, switched on and off by "ButtonPressedMessage".
// Its hub picture turns with the driven body, whose object it becomes a child of.
//
// After a switch the speed closes the fraction 10 x frame time of the gap to its target each frame (a time constant
// of 0.1 s) and snaps to the target within 0.01, so a start or stop is never a jolt. A motor that finds no pair of
// bodies joins nothing and ignores its button. Bodies it has to add are kinematic: an unbodied plank under a motor
// is the fixed side, never a falling one.
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint_2d.h"
#include "game/clips/movie_clip_base.h"
#include "game/shell/loop_sound_script.h"

namespace game {

class MotorJointController : public MovieClipBase {
 public:
  float power = 1;  // motor speed when running, degrees per second
  bool cycled = true;
  engine::Ref<engine::Collider> firstBody;
  engine::Ref<engine::Collider> secondBody;
  float _finalSpeed = 0;
  bool _isChangingSpeed = false;
  bool _isStopped = false;
  engine::Ref<engine::HingeJoint2D> jointScript;
  engine::Ref<LoopSoundScript> loopControllerScript;

  void ButtonPressedMessage();

  void Start() override;
  void Update() override;

 private:
  void PlayTurning();
};

}  // namespace game
