/*
 * Takes a bomb from set-up to blast. InitBomb prepares the clip, the body and a parked explosion;
 * a contact then calls Ignite, whose fuse animation ends in ExplodeBomb and so in Explode. Contact
 * bombs, a touch of the boss and NoLives go straight to Explode. _isIgnited stops a second
 * lighting, _isDying a second blast.
 */
#include "game/level/cannon_ball_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/level/explosion_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

int CannonBallController::order = 0;

void CannonBallController::InitBomb() {
  _isInited = true;
  // The clip takes the current order before it is raised, so a ball at -30000 is followed by one
  // at -29950, leaving 50 sorting steps for each clip.
  InitMovieClipBase(order, true);
  order += 50;
  // A body that works out its own mass keeps it; cannonBallMass applies to the others.
  if (engine::Rigidbody2D* body = _rigidBody.get(); body && !body->useAutoMass()) body->SetMass(cannonBallMass);

  engine::Engine& engine = engine::Engine::Current();
  engine::SceneObject* explosion =
      explosionPrefab.empty() ? nullptr : engine.Instantiate(explosionPrefab, kExplosionParking);
  _explosionController = explosion ? explosion->GetComponent<ExplosionController>() : nullptr;
  ExplosionController* blast = _explosionController.get();
  if (!blast) {
    engine::log::Error(
        "bomb \"{}\": explosion template \"{}\" {}", object().name(), explosionPrefab.name,
        explosion ? "has no ExplosionController" : "could not be made; it will vanish without a blast");
    if (explosion) engine.Destroy(explosion);
    return;
  }
  // The ball's values replace the template's before InitExplosion runs, and the object is switched
  // off last, so the set-up happens while it is still active.
  blast->explosionRadius = radiusExplosion;
  blast->pushPower = pushPower;
  blast->InitExplosion();
  explosion->SetActive(false);
}

void CannonBallController::Start() {
  // A ball already set up by its maker skips the rest too: the fall check, the sleep or wake and
  // the ignition delay are then the maker's to arrange.
  if (_isInited) return;
  InitBomb();
  MakeBombLive();
  if (engine::Rigidbody2D* body = _rigidBody.get()) {
    if (sleepWhenStart) {
      body->Sleep();
    } else {
      body->WakeUp();
    }
  }
  CallLater("CanBeIgnited", kIgnitableAfterSeconds, [this] { CanBeIgnited(); });
}

void CannonBallController::MakeBombLive() {
  // The first check comes after 2 seconds; the random period then spreads the later checks of
  // several balls over different steps.
  const float period = engine::Engine::Current().random().Range(2.0f, 4.0f);
  CallRepeating("CheckBombRoutines", 2, period, [this] { CheckBombRoutines(); });
}

void CannonBallController::CheckBombRoutines() {
  // A lit ball is left alone below the limit, because its fuse will end it.
  if (!_isIgnited && transform().position().y < kFallLimitY) DestroyMovieClip();
}

void CannonBallController::OnCollisionEnter(const engine::Collision& collision) {
  const engine::SceneObject* other = collision.otherObject();
  // This branch does not wait for _canBeIgnited, so a contact bomb can go off within its first
  // second.
  if ((other && other->CompareTag("BossMonster")) || explosionByContact) {
    _isIgnited = true;
    Explode(nullptr);
  } else if (!_isIgnited && _canBeIgnited) {
    Ignite();
  }
}

void CannonBallController::Ignite() {
  LevelController* level = LevelController::levelController.get();
  if (!level || _isDying || level->IsLevelPassed()) return;
  _isIgnited = true;
  if (AnimationMovieClipController* player = _animation.get()) {
    // koeffForAnimation scales the frame delay: 2 doubles it and makes the fuse burn longer.
    player->PlayAnimation("start", [this] { ExplodeBomb(); }, false, false, 1, koeffForAnimation * delayBetweenFrames,
                          0, {});
  } else {
    ExplodeBomb();  // no fuse to burn: the rig is missing (already reported)
  }
  if (engine::AudioSource* fuse = bombAS.get()) {
    fuse->SetPitch(engine::Engine::Current().random().Range(0.4f, 2.4f));
    GameManager::PlaySound(fuse);
  }
}

void CannonBallController::ExplodeBomb() {
  LevelController* level = LevelController::levelController.get();
  if (!level) return;
  if (AnimationMovieClipController* player = _animation.get(); player && level->IsLevelPassed())
    player->SetConcreteFrame(AnimationMovieClipController::kFirstSequence, 0);
  Explode(nullptr);
}

void CannonBallController::Explode(engine::SceneObject*) {
  if (_isDying) return;
  // Set before the blast, so that a hit coming back to this ball while it blows returns at once.
  _isDying = true;
  // The body and collider are taken out of play before Blow, so the dying ball no longer takes
  // part in collisions.
  if (engine::Rigidbody2D* body = _rigidBody.get()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  if (engine::Collider* collider = _collider.get()) collider->SetEnabled(false);
  if (ExplosionController* blast = _explosionController.get()) {
    // Moved while still inactive, so the blast does not show at its parking place.
    blast->transform().SetPosition(transform().position());
    blast->object().SetActive(true);
    blast->Blow();
  }
  DestroyMovieClip();
}

void CannonBallController::NoLives() {
  Explode(nullptr);
}

// A blast that is already blowing outlives its ball and is left to finish.
void CannonBallController::OnDestroy() {
  // A ball that fell out of the world (or went with its level) leaves no parked blast behind.
  if (ExplosionController* blast = _explosionController.get(); blast && !blast->blowing)
    engine::Engine::Current().Destroy(&blast->object());
}

}  // namespace game
