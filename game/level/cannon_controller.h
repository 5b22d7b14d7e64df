#pragma once
// The level's cannon: the player holds a finger on the scene to turn the barrel, lifts it to fire one bomb along
// the arc solved for the lifted point. A cannon flagged eliminatorCannon fires by itself at a marker instead.
//
// Input is read in LateUpdate, after the interface took the same pointer: a press the interface took (the pause
// button) never turns or fires it. The barrel turns at most kTurnStep degrees a frame and never below the
// horizontal. Points below and left of the muzzle are ignored; points under _downDistForY above the pivot get a
// straight shot from the muzzle instead of an arc. The shot pause starts when the ball leaves (frame 3 of the
// recoil), not at the release. Every shot is allowed: there is no stock of bombs.
//
// Without a current level controller nothing is aimed, fired or launched. A cannon whose template lacks one of its
// parts logs which one and stays inert rather than firing from nowhere. After LevelPassed it never takes input
// again.
#include <optional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "game/level/cannon_path.h"

namespace game {

class MovieClipBase;

class CannonController : public engine::Component {
 public:
  static constexpr float kTurnStep = 6;      // degrees per frame while aiming
  static constexpr float kDeformAngle = 30;  // at or above it the base squashes instead of rolling back
  static constexpr int kLaunchFrame = 3;     // of the recoil
  static constexpr float kTooCloseToMuzzle = 0.65f;
  static constexpr float kTooCloseToPivot = 1.25f;
  static constexpr float kStraightShotGain = 0.2f;  // straight shots: velocity = power x this x (target - muzzle)

  bool eliminatorCannon = false;
  float shotFrequency = 0;  // an eliminator cannon's seconds between shots; 0 or less: only a level button fires
  engine::Ref<engine::SceneObject> aimObject;
  bool canControl = false;  // the player may aim and fire; the level controller locks and unlocks it
  bool noBombs = false;
  float power = 25;
  engine::TemplateRef cannonBallPrefab;
  engine::TemplateRef cannonBallBossPrefab;
  float cannonBallMass = 1;
  float radiusExplosion = 1.5f;
  float pushPower = 200;
  float koeffForAnimation = 1;
  float frictionBomb = 0;
  float bouncinessBomb = 0;
  float delayBetweenShoot = 0.5f;
  bool explosionByContact = false;
  engine::Ref<engine::AudioSource> emptyCannonAS;
  std::vector<engine::AssetPath> shootingSounds;

  // Aims at and fires towards a world point (input, tutorial hands, the eliminator cannon).
  void ShootToPoint(engine::Vec3 pos);
  // A level button fires an eliminator cannon once.
  void ButtonPressedMessage();
  // The level is won: the cannon never takes input again.
  void LevelPassed();
  // The resets stop the base's and the barrel's clips.
  void StopAnimationOfCannon();

  // The ball leaves the barrel (frame 3 of the recoil).
  void ShootCannonBall();
  // The point the barrel turns towards while a point is held: the arc's first step, or the point itself when it
  // is too low for an arc.
  engine::Vec2 GetPointForRotation(engine::Vec3 point);
  void UpdateControl();

  float duloRotation() const { return _duloRotation; }
  bool isPauseBeforeShoot() const { return _isPauseBeforeShoot; }
  const CannonPath* path() const { return _path ? &*_path : nullptr; }
  // Where the barrel turns (arcs start here) and where the ball leaves it (straight shots start here).
  engine::Vec3 pivot() const;
  engine::Vec3 muzzle() const;

  void Start() override;
  void LateUpdate() override;

 private:
  void RotateDulo(engine::Vec2 target, bool instant);
  void EndPauseBeforeShoot() { _isPauseBeforeShoot = false; }
  void ShootEliminatorCannon();
  void Shoot();
  void EmptyShot(engine::Vec3 point);
  engine::Vec3 ClampToPivot(engine::Vec3 point) const;
  bool InIgnoredArea(engine::Vec3 point) const;

  engine::Ref<engine::SceneObject> _baza;
  engine::Ref<engine::SceneObject> _dulo;
  engine::Ref<MovieClipBase> _bazaMovieClip;
  engine::Ref<MovieClipBase> _duloMovieClip;
  engine::Ref<engine::SceneObject> _cannonBallPoint;
  engine::Ref<engine::AudioSource> _audioSource;
  float _duloRotation = 0;
  bool _isPauseBeforeShoot = false;
  bool _levelPassed = false;
  engine::Vec3 _aimPosition;
  engine::Vec3 _fingerPosition;
  std::optional<CannonPath> _path;
  float _downDistForY = 0.2f;
  // An arc was solved for the press being held; a press and release in one frame solves it at the release.
  bool _arcSolvedThisPress = false;
};

}  // namespace game
