#include "game/actors/stuck_level_trigger.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"

namespace game {

void StuckLevelTrigger::OnTriggerEnter(engine::Collider& other) {
  if (&other != waitForCollider.get()) return;
  // Copied first: a bound call may reach back into this object.
  const std::vector<engine::MethodCall> calls = actionByEnteringEvent;
  for (const engine::MethodCall& call : calls)
    call.Invoke();
  // Gone at the end of the frame; a destroyed object hears no further reports, so a second enter cannot fire it.
  engine::Engine::Current().Destroy(&object());
}

}  // namespace game
