#include "game/level/level_components.h"

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "game/level/level_controller.h"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
  engine::Engine::AtShutdown([] {
    LevelController::levelController = nullptr;
    LevelController::secondsSpentOnLevel = 0;
    LevelController::resetCounter = 0;
  });
  registry.Register<LevelController>("LevelController")
      .Field("bombs2Sculls", &LevelController::bombs2Sculls)
      .Field("bombs3Sculls", &LevelController::bombs3Sculls)
      .Field("bombsMedal", &LevelController::bombsMedal)
      .Field("eliminatorLevel", &LevelController::eliminatorLevel);
}

}  // namespace game
