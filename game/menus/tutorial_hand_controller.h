#pragma once
// One animated hand of a tutorial level: it fades in over a spot and taps it again and again until the player taps
// there too (strictly nearer than tapRadius); then the hand reports to its HandsTutorialController, lets a running
// tap finish, fades out and switches itself off. An eliminator hand ignores taps and goes when its linked brick
// breaks.
//
// The tap loop is a chain of steps (fade, wait, move, tap, return) on routines, tween completions and delayed calls
// by name ("playAnimTouch"). Going stops every routine of the hand and its travel, so no step of the old loop can
// run after the fade-out has begun; the fade-out's own last step is the one that deactivates the hand.
#include <functional>
#include <optional>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class HandsTutorialController;

class TutorialHandController : public MovieClipBase {
 public:
  engine::Ref<engine::SceneObject> pointForTap;
  engine::Ref<engine::SceneObject> pointForVisualTap;
  float tapRadius = 1;
  bool eliminatorHand = false;
  bool _needMoveHand = false;
  float _aimPosX = -1.65f;
  float _aimPosY = -1.45f;
  engine::Vec2 _constantAimPosForTap{-0.4f, -0.59f};
  float alphaSpeed = 0.1f;
  bool isPreparing = true;
  float _deltaX = 0;
  float _deltaY = 0;
  bool _isExposed = false;
  bool _isExposed2 = false;
  // What the next tap step runs instead of a tap: the first tap at start, the removal after use.
  std::function<void()> actionAfterAlphaChanging;

  void InitHand(HandsTutorialController* owner);
  // A brick or blob linked to an eliminator hand broke: the hand goes.
  void BrickOfEliminatorHandExposed();

  void playAnimTouch();
  void TapAnimate();
  void WaitForNextMoving();
  void Prepared() { isPreparing = false; }
  // Where a tap counts (strictly nearer than tapRadius), or nothing while the hand takes no tap.
  std::optional<engine::Vec2> TapSpot() const;
  void DeactivateHand();

  void Update() override;

 private:
  static constexpr const char* kMoveTween = "moveHandTween";
  engine::Routine Fade();
  engine::Routine MoveToAimPosAndTap(float wait);
  engine::Routine ReturnAfterTap();
  void StartTapStep(float wait);
  void StopAndStartNextAnimation();
  void HandWasTapped(engine::Vec2 spot);
  void Expose();
  void SetPartsAlpha(float alpha, bool add);

  engine::Ref<HandsTutorialController> owner_;
};

}  // namespace game
