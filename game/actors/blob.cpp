/*
 * Runs a blob from idle play to its burst and removal. Update turns a fresh press into HandleTap,
 * and a tap that reaches the blob calls Break, as does the loss of its last life. Break closes the
 * blob to further bursts and starts the burst clip, whose callbacks drive the rest: Push throws
 * nearby visible actors away, then FullDestroyBlob schedules the removal. With no clip player
 * Break calls those two steps itself.
 */
#include "game/actors/blob.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/line_of_sight.h"
#include "game/level/level_controller.h"
#include "game/menus/tutorial_hand_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"

namespace game {

namespace {

// The burst sees through monsters, debris, sensors and saw triggers; unlike a bomb's blast, fire stops it.
uint32_t BurstSightMask() {
  // The mask starts from all layers and takes four out, so a layer added later blocks the burst
  // unless it is named here.
  return engine::kAllLayers &
         ~engine::Engine::Current().project().LayerMask({"Monster", "PieceLayer", "NoRaycast", "SawTrigger"});
}

bool BlobGamePaused() {
  return GameManager::inited && GameManager::Instance().gameState == GameState::PAUSE;
}

}  // namespace

void BlobController::Start() {
  InitMovieClipBase(0, false);
  engine::Random& random = engine::Engine::Current().random();
  const float first = random.Range(2.0f, 5.0f);
  // The period is drawn once per blob: a first try at 3 s and a period of 2.5 s give tries at 3,
  // 5.5 and 8 s, of which PlayIdle lets about a third through at most.
  CallRepeating("_PlayIdle", first, random.Range(2.0f, 4.0f), [this] { PlayIdle(); });
}

void BlobController::PlayIdle() {
  AnimationMovieClipController* player = _animation.get();
  if (!player || player->isPlaying || _idleAnimations.empty()) return;
  engine::Random& random = engine::Engine::Current().random();
  if (random.Range(1, 4) != 1) return;  // one time in three
  const JKAnim& idle =
      _idleAnimations[static_cast<size_t>(random.Range(0, static_cast<int>(_idleAnimations.size())))];
  player->PlayAnimation(idle.name, {}, true, false, idle.times, delayBetweenFrames, 0, {});
}

void BlobController::Update() {
  if (BlobGamePaused()) return;
  // Mouse and finger are one pointer here: a press that began this frame is the tap.
  const engine::Input& input = engine::Engine::Current().input();
  if (!input.pointerDown()) return;
  if (const auto screen = input.pointerScreen()) HandleTap(*screen);
}

void BlobController::HandleTap(engine::Vec2 screenPoint) {
  engine::Camera* camera = InitGame::cameraGame.get();
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (_blobed || !camera || !physics) return;
  const engine::Vec2 point = camera->ScreenToWorld(screenPoint);
  for (engine::Collider* collider : physics->OverlapCircleAll(point, touchArea)) {
    // Only a collider on the blob's own object counts; one on a child object does not.
    if (&collider->object() == &object()) {
      Break();
      return;
    }
  }
}

void BlobController::Break() {
  // Without a level controller this returns before _blobed is set, so a later tap can still burst
  // the blob.
  if (_blobed || !LevelController::levelController) return;
  CancelCalls("_PlayIdle");
  _blobed = true;
  blobAS.With([this](engine::AudioSource& source) {
    source.SetClip(explodeClip.path);
    source.Play();
  });
  if (engine::Collider* collider = _hardCollider.get()) collider->SetEnabled(false);
  if (engine::Rigidbody2D* body = _rigidBody.get()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  if (TutorialHandController* hand = tutorialHand.get()) hand->BrickOfEliminatorHandExposed();
  if (AnimationMovieClipController* player = _animation.get()) {
    player->PlayAnimation(
        "burst_start", [this] { FullDestroyBlob(); }, false, false, 1, delayBetweenFrames, kPushFrame,
        [this] { Push(); });
  } else {
    // Without its pictures the burst must still do its work.
    Push();
    FullDestroyBlob();
  }
}

void BlobController::Push() {
  transform().SetRotation(0);
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!physics) return;
  const uint32_t mask = BurstSightMask();
  const engine::Vec2 center = transform().position().xy();
  // An impulse changes velocities only: the list the query gave stays good while pushing.
  for (engine::Collider* collider : physics->OverlapCircleAll(center, radiusBlow)) {
    const BaseActor* actor = collider->object().GetComponent<BaseActor>();
    if (!actor || !ActorInSight(*physics, center, *actor, *collider, mask)) continue;
    // At the default power of 30, an actor 2 to the right gets an impulse of (60, 0) and one 4 to
    // the right (120, 0).
    if (engine::Rigidbody2D* body = collider->attachedRigidbody())
      body->AddImpulse((actor->transform().position().xy() - center) * powerOfPush);
  }
}

void BlobController::FullDestroyBlob() {
  CallLater("DestroyMovieClip", kSecondsBeforeRemoval, [this] { DestroyMovieClip(); });
}

}  // namespace game
