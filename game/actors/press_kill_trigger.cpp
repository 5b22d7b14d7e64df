/*
 * Sorts what enters by the tag on the collider's own object, then asks GetComponentInParent for
 * the controller that destroys it; a tagged object without one is left alone.
 */
#include "game/actors/press_kill_trigger.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/monstr_controller.h"
#include "game/level/cannon_ball_controller.h"

namespace game {

void PressKillTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& victim = other.object();
  if (victim.CompareTag("Monster")) {
    if (auto* monster = victim.GetComponentInParent<MonstrController>()) {
      // Zeroed before the call, so KillWithSharp already runs without the delay.
      monster->delayBeforeSharpKill = 0;
      monster->KillWithSharp();
    }
  } else if (victim.CompareTag("MonstersBox")) {
    // The box is handed its own object, while bombs and glass get this trigger's.
    if (auto* box = victim.GetComponentInParent<MonsterBoxController>()) box->Explode(&box->object());
  } else if (victim.CompareTag("CannonBall")) {
    if (auto* bomb = victim.GetComponentInParent<CannonBallController>()) bomb->Explode(&object());
  } else if (victim.CompareTag("Glass")) {
    if (auto* glass = victim.GetComponentInParent<DestroyingDynamicObjectController>()) glass->Explode(&object());
  }
}

}  // namespace game
