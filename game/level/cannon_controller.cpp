/*
 * Turns pointer input, a timer or a level button into bombs launched from the cannon. Start finds
 * the parts and builds the arc solver; LateUpdate then runs UpdateControl, which turns the barrel
 * while a point is held and calls ShootToPoint on release. ShootToPoint fixes the final angle and
 * Shoot plays the recoil, whose callback ShootCannonBall makes the ball and starts the pause. The
 * launch comes later than the release, so _fingerPosition, _aimPosition and the solver's
 * _ballSpeed carry the shot across that gap.
 */
#include "game/level/cannon_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/actors/drop_sound_controller.h"
#include "game/clips/movie_clip_base.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/last_touch_controller.h"
#include "game/level/level_controller.h"
#include "game/level/random_sound.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {

engine::Vec2 Planar(engine::Vec3 v) {
  return v.xy();
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return (a - b).length();
}

// A clip object below the cannon, or nullptr after naming what is missing.
MovieClipBase* FindClip(engine::SceneObject* owner, const std::string& path, std::string& missing) {
  // A null owner counts as a missing clip, so a failed child lookup can be passed straight in.
  MovieClipBase* clip = owner ? owner->GetComponent<MovieClipBase>() : nullptr;
  if (!clip) missing += (missing.empty() ? "" : ", ") + path;
  return clip;
}

}  // namespace

// Falls back to the cannon's own position when the barrel is missing, and muzzle falls back to
// this, so both give a usable point even on an incomplete rig.
engine::Vec3 CannonController::pivot() const {
  return _dulo ? _dulo->transform().position() : transform().position();
}

engine::Vec3 CannonController::muzzle() const {
  return _cannonBallPoint ? _cannonBallPoint->transform().position() : pivot();
}

// Names of absent parts are gathered first and logged once. Without a dulo the message lists
// "dulo/cannonDulo, dulo, dulo/cannonBallPoint", because everything below it is missing too.
void CannonController::Start() {
  _baza = object().FindChild("cannonBaza");
  _dulo = object().FindChild("dulo");
  _cannonBallPoint = _dulo ? _dulo->FindChild("cannonBallPoint") : nullptr;
  std::string missing;
  _bazaMovieClip = FindClip(_baza.get(), "cannonBaza", missing);
  _duloMovieClip = FindClip(_dulo ? _dulo->FindChild("cannonDulo") : nullptr, "dulo/cannonDulo", missing);
  if (!_dulo) missing += std::string(missing.empty() ? "" : ", ") + "dulo";
  if (!_cannonBallPoint) missing += std::string(missing.empty() ? "" : ", ") + "dulo/cannonBallPoint";
  if (!missing.empty()) engine::log::Error("cannon \"{}\": no {} below it", object().name(), missing);
  if (MovieClipBase* clip = _bazaMovieClip.get()) clip->InitMovieClipBase();
  if (MovieClipBase* clip = _duloMovieClip.get()) clip->InitMovieClipBase();
  _audioSource = object().GetComponent<engine::AudioSource>();

  // The marker's sprite is switched off, but its object stays as the target whose position is read
  // for each eliminator shot.
  if (engine::SceneObject* aim = aimObject.get()) {
    if (auto* sprite = aim->GetComponentInChildren<engine::SpriteRenderer>(true)) sprite->SetEnabled(false);
  }
  if (eliminatorCannon) {
    if (engine::SceneObject* aim = aimObject.get()) RotateDulo(Planar(aim->transform().position()), true);
    if (shotFrequency > 0)
      CallRepeating("_ShootEliminatorCannon", shotFrequency, shotFrequency, [this] { ShootEliminatorCannon(); });
  }
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  // The solver keeps the pivot position and gravity of this moment. Until it exists, UpdateControl
  // and ShootToPoint return early.
  _path.emplace(Planar(pivot()), (physics ? physics->gravity() : engine::PhysicsWorld::kDefaultGravity).y);
}

void CannonController::LateUpdate() {
  UpdateControl();
}

// Both tests must hold: a point left of the muzzle but above it is still accepted.
bool CannonController::InIgnoredArea(engine::Vec3 point) const {
  const engine::Vec3 m = muzzle();
  return point.x < m.x && point.y < m.y;
}

// Each axis is clamped separately: with the pivot at (2, 1), the point (-3, 4) becomes (2, 4).
engine::Vec3 CannonController::ClampToPivot(engine::Vec3 point) const {
  const engine::Vec3 p = pivot();
  return {std::max(point.x, p.x), std::max(point.y, p.y), 0};
}

void CannonController::UpdateControl() {
  LevelController* level = LevelController::levelController.get();
  if (!level || !_path || !_dulo || !_cannonBallPoint) return;
  if (eliminatorCannon || !canControl || _isPauseBeforeShoot || _levelPassed || level->tutorialLevel) return;
  const engine::Input& input = engine::Engine::Current().input();
  // Cleared at the start of a press because a release in the ignored area returns before the reset
  // further down; the flag would otherwise carry over and the next shot could reuse an old arc.
  if (input.pointerDown()) _arcSolvedThisPress = false;
  // A press that began on the interface (or is over it) is the interface's, release included.
  if (input.interfaceTookPointer()) return;
  const bool held = input.pointerHeld();
  const bool released = input.pointerUp();
  if (!held && !released) return;
  const std::optional<engine::Vec2> world = input.pointerWorld();
  if (!world) return;
  const engine::Vec3 point{world->x, world->y, 0};
  if (InIgnoredArea(point)) return;

  // Holding does nothing without bombs; the barrel moves only on release, through EmptyShot.
  if (noBombs) {
    if (released) EmptyShot(point);
    return;
  }
  if (held) {
    // With the mouse a point below the pivot aims level: the barrel never points down.
    engine::Vec3 aim = point;
    aim.y = std::max(aim.y, pivot().y);
    RotateDulo(GetPointForRotation(aim), false);
  }
  if (released) {
    // An arc solved while the point was held is fired as it stands. For a low point the result
    // solved here goes unused, as the straight shot computes its own velocity.
    if (!_arcSolvedThisPress) _path->GetMouseDownVelocity(Planar(point), true);
    _arcSolvedThisPress = false;
    ShootToPoint(point);
  }
}

// Aiming also prepares the shot: solving overwrites the _ballSpeed that ShootCannonBall reads.
// With the pivot at y 1, a point at y 1.1 is only 0.1 above it, under _downDistForY, so it is
// returned unchanged and nothing is solved.
engine::Vec2 CannonController::GetPointForRotation(engine::Vec3 point) {
  if (!_path || point.y - pivot().y < _downDistForY) return Planar(point);
  _path->GetMouseDownVelocity(Planar(point), true);
  _arcSolvedThisPress = true;
  return _path->FirstStep();
}

void CannonController::RotateDulo(engine::Vec2 target, bool instant) {
  engine::SceneObject* dulo = _dulo.get();
  if (!dulo) return;
  engine::Vec2 d = target - Planar(dulo->transform().position());
  // A positive height keeps the angle between 0 and 180 degrees, so targets below the pivot cannot
  // tip the barrel under the horizontal.
  d.y = std::max(d.y, 0.01f);
  float angle = 0;
  if (d.length() > 1e-5f) {
    // A mirrored cannon turns its barrel the other way to point at the same spot.
    const float dx = transform().localScale().x < 0 ? -d.x : d.x;
    // A target 3 right and 3 up gives 45 degrees; on a mirrored cannon dx is -3 and the angle is
    // 135.
    angle = std::atan2(d.y, dx) / engine::kDegToRad;
  }
  // This is the angle aimed for, not the one the barrel has reached. Shoot and EmptyShot choose
  // their clips by it.
  _duloRotation = angle;
  engine::Transform& t = dulo->transform();
  if (instant) {
    t.SetLocalRotation(angle);
    return;
  }
  // Brings the rotation into 0 to 360, so -10 becomes 350 and can be compared with the target
  // angle.
  float current = std::fmod(t.localRotation(), 360.0f);
  if (current < 0) current += 360;
  // The limit stops an overshoot: towards 45 degrees, 20 becomes 26, while 42 goes straight to 45.
  t.SetLocalRotation(current < angle ? std::min(current + kTurnStep, angle) : std::max(current - kTurnStep, angle));
}

void CannonController::ShootToPoint(engine::Vec3 pos) {
  LevelController* level = LevelController::levelController.get();
  if (!level || !_path || !_dulo) return;
  // Kept unclamped, because the launch uses it later to choose between arc and straight shot and
  // to place the touch marker.
  _fingerPosition = pos;
  // UpdateControl ignores the pointer on tutorial levels, so no arc has been solved by the time a
  // shot is asked for; it is solved here.
  if (level->tutorialLevel) {
    _path->GetMouseDownVelocity(Planar(pos), true);
    RotateDulo(_path->FirstStep(), false);
  }
  _aimPosition = eliminatorCannon ? engine::Vec3{pos.x, pos.y, 0} : ClampToPivot(pos);
  // The shot is dropped only if both distances are short. With the muzzle 1 unit right of the
  // pivot, an aim 1.1 right of the pivot is refused (0.1 and 1.1), but one 1.5 right fires (0.5
  // and 1.5).
  if (Distance(Planar(_aimPosition), Planar(muzzle())) < kTooCloseToMuzzle &&
      Distance(Planar(_aimPosition), Planar(pivot())) < kTooCloseToPivot)
    return;
  // FirstStep reads the last solved arc, so the caller must have solved one for this point
  // already.
  if (!eliminatorCannon && _fingerPosition.y - pivot().y >= _downDistForY) {
    RotateDulo(_path->FirstStep(), true);
  } else {
    RotateDulo(Planar(_aimPosition), true);
  }
  Shoot();
}

// The base clip carries the launch callback, while the barrel clip is only for show. RotateDulo
// must have run first: an angle of 29 plays "otkat", 30 plays "deformat".
void CannonController::Shoot() {
  const float delay = _bazaMovieClip ? _bazaMovieClip->delayBetweenFrames : 0;
  AnimationMovieClipController* base = _bazaMovieClip ? _bazaMovieClip->GetAnimationOfMovieClip() : nullptr;
  if (base) {
    base->PlayAnimation(_duloRotation < kDeformAngle ? "otkat" : "deformat", {}, true, false, 1, delay, kLaunchFrame,
                        [this] { ShootCannonBall(); });
  } else {
    ShootCannonBall();  // no recoil to wait for: the rig is missing (already reported)
  }
  if (AnimationMovieClipController* barrel = _duloMovieClip ? _duloMovieClip->GetAnimationOfMovieClip() : nullptr)
    barrel->PlayAnimation("onlyOneAnimation", {}, false, false, 1, _duloMovieClip->delayBetweenFrames, 0, {});
  PlayRandomSound(_audioSource.get(), shootingSounds);
}

void CannonController::EmptyShot(engine::Vec3 point) {
  GameManager::PlaySound(emptyCannonAS.get());
  // Must come before the clips, since it sets the _duloRotation that picks between them.
  RotateDulo(Planar(ClampToPivot(point)), true);
  // The desktop aims with the mouse: the squash of the empty cannon is the mouse one.
  if (AnimationMovieClipController* base = _bazaMovieClip ? _bazaMovieClip->GetAnimationOfMovieClip() : nullptr)
    base->PlayAnimation(_duloRotation < kDeformAngle ? "noBombs" : "deformatNoBombs", {}, true, false, 1,
                        _bazaMovieClip->delayBetweenFrames, 0, {});
  if (AnimationMovieClipController* barrel = _duloMovieClip ? _duloMovieClip->GetAnimationOfMovieClip() : nullptr)
    barrel->PlayAnimation("noBombs", {}, true, false, 1, _duloMovieClip->delayBetweenFrames, 0, {});
}

void CannonController::ShootCannonBall() {
  LevelController* level = LevelController::levelController.get();
  if (!level || !_path) return;
  engine::Engine& engine = engine::Engine::Current();
  const bool straight = eliminatorCannon || _fingerPosition.y - pivot().y < _downDistForY;
  engine::Vec2 velocity = _path->_ballSpeed;
  // The marker is read again at launch, so a marker that moved during the recoil is still the
  // target. With power 25 the gain is 5: a target 2 right and 1 up of the muzzle gives a velocity
  // of (10, 5).
  if (eliminatorCannon) {
    const engine::Vec3 target = aimObject ? aimObject->transform().position() : _aimPosition;
    velocity = Planar(target - muzzle()) * (power * kStraightShotGain);
  } else if (straight) {
    velocity = Planar(_fingerPosition - muzzle()) * (power * kStraightShotGain);
  }
  const engine::TemplateRef& prefab = level->bossLevel ? cannonBallBossPrefab : cannonBallPrefab;
  // An arc is solved from the pivot, so its ball must start there; from the muzzle it would fly a
  // shifted curve.
  engine::SceneObject* ballObject = engine.Instantiate(prefab, straight ? muzzle() : pivot());
  CannonBallController* ball = ballObject ? ballObject->GetComponent<CannonBallController>() : nullptr;
  // A failed ball returns before the notification and the pause, so the cannon stays ready for the
  // next shot.
  if (!ball) {
    engine::log::Error("cannon \"{}\": ball template \"{}\" {}", object().name(), prefab.name,
                       ballObject ? "has no CannonBallController" : "could not be made");
    if (ballObject) engine.Destroy(ballObject);
    return;
  }
  ball->cannonBallMass = cannonBallMass;
  ball->radiusExplosion = radiusExplosion;
  ball->pushPower = pushPower;
  ball->koeffForAnimation = koeffForAnimation;
  ball->friction = frictionBomb;
  ball->bounciness = bouncinessBomb;
  ball->explosionByContact = explosionByContact;
  ball->sleepWhenStart = false;
  ball->_canBeIgnited = true;
  engine::Rigidbody2D* body = ballObject->GetComponent<engine::Rigidbody2D>();
  if (body) body->SetUseAutoMass(false);
  ball->InitBomb();
  if (auto* drop = ballObject->GetComponent<DropSoundController>()) drop->preventArrangeSound = false;
  ball->MakeBombLive();
  // Motion is given last, once the bomb has been set up and made live.
  if (body) {
    body->WakeUp();
    body->SetVelocity(velocity);
    body->SetAngularVelocity(-static_cast<float>(engine.random().Range(240, 360)));
  }

  // Eliminator shots post no notification and leave the touch marker alone.
  if (!eliminatorCannon) {
    NotificationCenter::getI().postNotification(Constants::SHOOT_CANNON_NOTIFY, &object());
    if (!level->tutorialLevel) {
      // The marker is made on the first shot that finds none and then reused, which keeps Init to
      // one call per marker.
      if (!level->lastTouchController && !level->lastTouchPrefab.empty()) {
        engine::SceneObject* markerObject = engine.Instantiate(level->lastTouchPrefab);
        if (auto* marker = markerObject ? markerObject->GetComponent<LastTouchController>() : nullptr) {
          marker->Init();
          level->lastTouchController = marker;
        }
      }
      if (LastTouchController* marker = level->lastTouchController.get())
        marker->ChangePosition(_fingerPosition.x, _fingerPosition.y);
    }
  }
  // UpdateControl honours this pause; ShootToPoint does not check it, so timer and button shots go
  // ahead regardless.
  _isPauseBeforeShoot = true;
  CallLater("_EndPauseBeforeShoot", delayBetweenShoot, [this] { EndPauseBeforeShoot(); });
}

void CannonController::ShootEliminatorCannon() {
  LevelController* level = LevelController::levelController.get();
  engine::SceneObject* aim = aimObject.get();
  // Once sunrise has started the timer may still tick, but its shots are dropped here.
  if (!level || level->isSunriseStarted || !aim) return;
  ShootToPoint(aim->transform().position());
}

void CannonController::ButtonPressedMessage() {
  ShootEliminatorCannon();
}

// Blocks further pointer input only; a ball already waiting for its recoil frame is still
// launched.
void CannonController::LevelPassed() {
  _levelPassed = true;
}

void CannonController::StopAnimationOfCannon() {
  for (const engine::Ref<MovieClipBase>* clip : {&_bazaMovieClip, &_duloMovieClip}) {
    if (AnimationMovieClipController* player = *clip ? (*clip)->GetAnimationOfMovieClip() : nullptr)
      player->StopAnimation();
  }
}

}  // namespace game
