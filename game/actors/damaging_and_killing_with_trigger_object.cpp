/*
 * Kills what is handed to Killing and shakes the scene when its solid part is struck hard. Killing
 * picks the victim's controller by tag and can also set off bombs. OnCollisionEnter works
 * independently of it and answers a strong enough contact with shakes, a sound and dust. Neither
 * depends on the clip that Start prepares.
 */
#include "game/actors/damaging_and_killing_with_trigger_object.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/monstr_controller.h"
#include "game/actors/press_dust_controller.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

void DamagingAndKillingWithTriggerObject::Start() {
  // Without movieClip the damage stages are skipped too, even when isNotDamaging is false.
  if (!movieClip) return;
  InitMovieClipBase(0, false);
  if (!isNotDamaging) InitDamagingObject();
}

void DamagingAndKillingWithTriggerObject::Killing(engine::Collider& collider) {
  engine::SceneObject& other = collider.object();
  if (other.CompareTag("Monster")) {
    if (auto* monster = other.GetComponentInParent<MonstrController>()) {
      // Zeroed before KillWithSharp so that the delay is already gone when the kill is asked for;
      // this writes the monster's own field.
      if (ignoreMonsterDeadDelay) monster->delayBeforeSharpKill = 0;
      monster->KillWithSharp();
    }
  } else if (other.CompareTag("MonstersBox")) {
    if (auto* box = other.GetComponentInParent<MonsterBoxController>()) box->KillWithSharp();
  } else if (other.CompareTag("CannonBall")) {
    if (!canExplodeBombs) return;
    if (auto* bomb = other.GetComponentInParent<CannonBallController>()) bomb->Explode(&object());
  } else if (other.CompareTag("Glass")) {
    if (auto* glass = other.GetComponentInParent<DestroyingDynamicObjectController>())
      glass->InstantBreaking(&object());
  }
}

void DamagingAndKillingWithTriggerObject::OnCollisionEnter(const engine::Collision& collision) {
  LevelController* level = LevelController::levelController.get();
  if (!level) return;
  const engine::SceneObject* other = collision.otherObject();
  // A contact exactly at the threshold does nothing, nor does a bomb at any speed: the sound and
  // dust are skipped along with the shakes.
  if (collision.relativeSpeed() <= minForceToShakeBackground || (other && other->CompareTag("CannonBall"))) return;
  if (shakeBackground) level->ShakeBackground();
  if (shakeSky) level->ShakeSky();
  GameManager::PlaySound(audioSourceO.get());
  for (const auto& dust : dustArray)
    dust.With([](PressDustController& puff) { puff.Dust(); });
}

}  // namespace game
