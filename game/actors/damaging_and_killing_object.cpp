/*
 * Sorts what it is handed by tag: Killing finds the owning controller and asks it for a sharp kill
 * or, for glass, an instant break, while Start binds the clip and prepares the damage stages.
 */
#include "game/actors/damaging_and_killing_object.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/monstr_controller.h"

namespace game {

void DamagingAndKillingObject::Start() {
  InitMovieClipBase(0, false);
  if (!isNotDamaging) InitDamagingObject();
}

void DamagingAndKillingObject::Killing(engine::Collider& collider) {
  engine::SceneObject& other = collider.object();
  if (other.CompareTag("Monster")) {
    // The tag is read on the collider's own object, but the controller may sit higher up, so the
    // parents are searched too.
    if (auto* monster = other.GetComponentInParent<MonstrController>()) monster->KillWithSharp();
  } else if (other.CompareTag("MonstersBox")) {
    if (auto* box = other.GetComponentInParent<MonsterBoxController>()) box->KillWithSharp();
  } else if (other.CompareTag("Glass") && canBreakGlass) {
    if (auto* glass = other.GetComponentInParent<DestroyingDynamicObjectController>())
      glass->InstantBreaking(&object());
  }
}

}  // namespace game
