/*
 * Plays a blast and applies its damage and push to the actors around it. Blow starts the clip,
 * whose effect frame runs KillAround and whose end runs EndOfExplosion; without a clip player both
 * run at once, in that order. KillAround searches and pushes first, collecting references, and
 * calls Explode on the actors afterwards.
 */
#include "game/level/explosion_controller.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "game/actors/line_of_sight.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/random_sound.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {

// Line of sight passes through monsters, debris, decor, saw sensors and fire.
uint32_t LineOfSightMask() {
  return engine::kAllLayers &
         ~engine::Engine::Current().project().LayerMask({"Monster", "PieceLayer", "NoRaycast", "SawTrigger", "Fire"});
}

// These tags only rule out the impulse; such actors are still told they were hit.
bool TakesNoPush(const engine::SceneObject& o) {
  for (const char* tag : {"Monster", "CannonBall", "Barrel", "ChainLink", "MonstersBox", "BossMonster"}) {
    if (o.CompareTag(tag)) return true;
  }
  return false;
}

}  // namespace

void ExplosionController::InitExplosion() {
  InitMovieClipBase();
}

void ExplosionController::Blow() {
  if (blowing) return;
  // Set before anything else, so a blast that reaches back here through another bomb's Explode
  // returns at once.
  blowing = true;
  engine::Engine& engine = engine::Engine::Current();
  transform().SetLocalRotation(static_cast<float>(engine.random().Range(0, 360)));
  if (AnimationMovieClipController* player = _animation.get()) {
    player->PlayAnimation(
        "onlyOneAnimation", [this] { EndOfExplosion(); }, false, false, 1, delayBetweenFrames, kEffectFrame,
        [this] { KillAround(); });
  } else {
    // Without its pictures the blast must still do its work.
    KillAround();
    EndOfExplosion();
  }
  PlayRandomSound(audioSource.get(), explosionSounds);
}

void ExplosionController::KillAround() {
  NotificationCenter::getI().postNotification(Constants::EXPLOSION_NOTIFY, &object());
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  if (!physics) return;
  const uint32_t mask = LineOfSightMask();
  const engine::Vec2 center = transform().position().xy();
  std::vector<engine::Ref<BaseActor>> hit;
  for (engine::Collider* collider : physics->OverlapCircleAll(center, explosionRadius)) {
    engine::SceneObject& o = collider->object();
    BaseActor* actor = o.GetComponent<BaseActor>();
    // An actor without explosion points is neither pushed nor hit.
    if (!actor || actor->GetPointsForExplosion().empty()) continue;
    if (o.CompareTag("CannonBall")) {
      // Red bombs are left out altogether, with no push and no hit.
      if (const auto* ball = o.GetComponent<CannonBallController>(); ball && ball->redBomb) continue;
    }
    if (!ActorInSight(*physics, center, *actor, *collider, mask)) continue;
    // Sharp objects can be pushed but are not told of the hit.
    if (!o.CompareTag("Sharp")) hit.emplace_back(actor);
    // With pushPower 200, a body 2 units to the right gets an impulse of 400, and one at the
    // centre gets none.
    if (auto* body = o.GetComponent<engine::Rigidbody2D>(); body && !TakesNoPush(o))
      body->AddImpulse((o.transform().position().xy() - center) * pushPower);
  }
  // An actor with several colliders in the circle is hit once per collider, as it is pushed once per collider.
  for (const engine::Ref<BaseActor>& actor : hit) {
    // An earlier Explode may have destroyed this actor, so the reference is checked again.
    if (BaseActor* a = actor.get()) a->Explode(&object());
  }
}

void ExplosionController::EndOfExplosion() {
  // The pictures vanish at once, while the object itself stays until the delayed removal.
  if (engine::Transform* rig = GetMainChild()) rig->object().SetActive(false);
  CallLater("DestroyMovieClip", kRemoveAfterSeconds, [this] { DestroyMovieClip(); });
}

}  // namespace game
