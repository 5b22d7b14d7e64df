#include "game/actors/character_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/stuck_level_trigger.h"

namespace game {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  registry.Register<StuckLevelTrigger>("StuckLevelTrigger")
      .Field("waitForCollider", &StuckLevelTrigger::waitForCollider)
      .Field("actionByEnteringEvent", &StuckLevelTrigger::actionByEnteringEvent);
}

}  // namespace game
