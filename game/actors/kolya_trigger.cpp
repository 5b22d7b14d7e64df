/*
 * Finds the stakes' controller once at start and passes each collider that enters the trigger to
 * its Kill, which sorts out by tag what happens.
 */
#include "game/actors/kolya_trigger.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/actors/kolya.h"

namespace game {

void KolyaTriggerController::Start() {
  engine::SceneObject* target = forMessage.get();
  stakes_ = target ? target->GetComponent<KolyaController>() : nullptr;
  if (!stakes_)
    engine::log::Error("stakes trigger \"{}\": forMessage names no object with a KolyaController; it kills nothing",
                       object().name());
}

void KolyaTriggerController::OnTriggerEnter(engine::Collider& other) {
  // With no controller found at start, the call is skipped.
  stakes_.With([&other](KolyaController& stakes) { stakes.Kill(other); });
}

}  // namespace game
