#include "game/actors/character_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/scream_trigger.h"
#include "game/actors/stuck_level_trigger.h"

namespace game {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  registry.Register<ScreamTriggerController>("ScreamTriggerController");
  registry.Register<ScreamTrigger2Controller>("ScreamTrigger2Controller")
      .Field("whoToWait", &ScreamTrigger2Controller::whoToWait)
      .Field("monsters", &ScreamTrigger2Controller::monsters);
  registry.Register<StuckLevelTrigger>("StuckLevelTrigger")
      .Field("waitForCollider", &StuckLevelTrigger::waitForCollider)
      .Field("actionByEnteringEvent", &StuckLevelTrigger::actionByEnteringEvent);
}

}  // namespace game
