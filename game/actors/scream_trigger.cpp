#include "game/actors/scream_trigger.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/actors/monstr_controller.h"

namespace game {

namespace {

void HideMarker(engine::Component& trigger) {
  if (auto* marker = trigger.object().GetComponent<engine::SpriteRenderer>()) marker->SetEnabled(false);
}

}  // namespace

void ScreamTriggerController::Start() {
  HideMarker(*this);
}

void ScreamTriggerController::OnTriggerEnter(engine::Collider& other) {
  // The monster's own collider only: its blood and pieces carry no monster.
  MonstrController* monster = other.object().GetComponent<MonstrController>();
  if (!monster) return;
  engine::log::Info("Monstr entered in trigger");
  monster->Scare();
}

void ScreamTrigger2Controller::Start() {
  HideMarker(*this);
}

void ScreamTrigger2Controller::OnTriggerEnter(engine::Collider& other) {
  if (&other != whoToWait.get()) return;
  // Through Refs: a monster of the list may have died and gone since the level began.
  for (const engine::Ref<MonstrController>& monster : monsters)
    monster.With([](MonstrController& m) { m.Scare(); });
}

}  // namespace game
