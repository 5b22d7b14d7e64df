#include "game/environment/environment_components.h"

#include "engine/scene/component_registry.h"
#include "game/environment/background_of_level_controller.h"
#include "game/environment/moon_dummy.h"
#include "game/environment/sun_dummy.h"

namespace game {

void RegisterEnvironmentComponents(engine::ComponentRegistry& registry) {
  registry.Register<BackgroundOfLevelController>("BackgroundOfLevelController")
      .Field("initOnAwake", &BackgroundOfLevelController::initOnAwake)
      .Method("InitBack", &BackgroundOfLevelController::InitBack);
  registry.Register<MoonDummy>("MoonDummy");
  registry.Register<SunDummy>("SunDummy");
}

}  // namespace game
