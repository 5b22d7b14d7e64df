/*
 * Start looks up the blade's killing components once, and each collider that enters the trigger is
 * then passed on to them. A missing blade or component is logged at start, after which entries do
 * nothing.
 */
#include "game/actors/killing_spike_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/actors/damaging_and_killing_object.h"
#include "game/actors/damaging_and_killing_with_trigger_object.h"

namespace game {

void KillingSpikeController::Start() {
  engine::SceneObject* blade = objectToMessage.get();
  if (!blade) {
    engine::log::Error("spike trigger \"{}\": objectToMessage names no object; it kills nothing", object().name());
    return;
  }
  // Both kinds are looked up on the same object. Finding one is enough, and the error below needs
  // both to be missing.
  _damagingObjectObject = blade->GetComponent<DamagingAndKillingWithTriggerObject>();
  _damagingObjectWithoutTrigger = blade->GetComponent<DamagingAndKillingObject>();
  if (!_damagingObjectObject && !_damagingObjectWithoutTrigger)
    engine::log::Error("spike trigger \"{}\": \"{}\" carries no killing blade; it kills nothing", object().name(),
                       blade->name());
}

void KillingSpikeController::OnTriggerEnter(engine::Collider& other) {
  // Reached through Refs: the first Killing may destroy the blade (a bomb going off on it).
  _damagingObjectObject.With([&other](DamagingAndKillingWithTriggerObject& blade) { blade.Killing(other); });
  // A blade carrying both kinds gets a second call for the same collider, provided this component
  // still exists after the first.
  _damagingObjectWithoutTrigger.With([&other](DamagingAndKillingObject& blade) { blade.Killing(other); });
}

}  // namespace game
