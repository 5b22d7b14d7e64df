/*
 * Checks whether the object that entered is itself a monster and, if so, passes it to the
 * mechanism; without a mechanism the monster is left alone.
 */
#include "game/actors/mechanism_trigger.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/actors/mechanism_controller.h"
#include "game/actors/monstr_controller.h"

namespace game {

void MechanismTrigger::OnTriggerEnter(engine::Collider& other) {
  MonstrController* monstr = other.object().GetComponent<MonstrController>();
  if (!monstr) return;
  if (MechanismController* mechanism = mechanismController.get()) mechanism->MonstrInMeahcnism(monstr);
}

}  // namespace game
