/*
 * Enters the backgrounds, the sky markers and the weather in the component registry, each type
 * under a string name with the fields and methods that can be reached by name. The public function
 * handles the first two groups itself and passes the same registry on for the weather. The clip
 * base has to be registered before that, because the weather part dereferences its entry without a
 * test.
 */
#include "game/environment/environment_components.h"

#include "engine/scene/component_registry.h"
#include "game/clips/movie_clip_base.h"
#include "game/environment/background_of_level_controller.h"
#include "game/environment/leaf_controller.h"
#include "game/environment/leaves_perticles_controller.h"
#include "game/environment/lightning_controller.h"
#include "game/environment/lightning_thunder_controller.h"
#include "game/environment/meteor_controller.h"
#include "game/environment/meteors_creator_controller.h"
#include "game/environment/moon_dummy.h"
#include "game/environment/rain_controller.h"
#include "game/environment/sun_dummy.h"

namespace game {

namespace {
void RegisterWeatherComponents(engine::ComponentRegistry& registry) {
  // Looked up once for the two types here that are clips, the lightning bolt and the meteor; both
  // take over the fields of this entry.
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  registry.Register<RainController>("RainController")
      .Field("maxFrames", &RainController::maxFrames)
      .Method("InitRain", &RainController::InitRain)
      .Method("DisappearRain", &RainController::DisappearRain);
  registry.Register<LightningController>("LightningController")
      .Inherit(movieClipBase)
      .Method("StartLightning", &LightningController::StartLightning);
  // _lightningsArray is not a field: Start clears it and fills it from the children, so a stored
  // value would be lost.
  registry.Register<LightningThunderController>("LightningThunderController")
      .Field("frequencyMin", &LightningThunderController::frequencyMin)
      .Field("frequencyMax", &LightningThunderController::frequencyMax)
      .Field("lightningAS", &LightningThunderController::lightningAS)
      .Field("audioClips", &LightningThunderController::audioClips);
  // The two renderers are left out because Start finds them under badLeaf and goodLeaf. Fade is
  // not listed either: it is reached through the notification that Start subscribes to.
  registry.Register<LeafController>("LeafController")
      .Field("badLeaf", &LeafController::badLeaf)
      .Field("goodLeaf", &LeafController::goodLeaf)
      .Field("fadeSpeed", &LeafController::fadeSpeed);
  registry.Register<LeavesPerticlesController>("LeavesPerticlesController")
      .Field("particleSystemController", &LeavesPerticlesController::particleSystemController);
  using Meteors = MeteorsCreatorController;
  registry.Register<Meteors>("MeteorsCreatorController")
      .Field("frequencyMin", &Meteors::frequencyMin)
      .Field("frequencyMax", &Meteors::frequencyMax)
      .Field("degree", &Meteors::degree)
      .Field("posTopLeft", &Meteors::posTopLeft)
      .Field("posTopRight", &Meteors::posTopRight)
      .Field("posBottomY", &Meteors::posBottomY)
      .Field("smallMeteorPrefab", &Meteors::smallMeteorPrefab)
      .Field("bigMeteorPrefab", &Meteors::bigMeteorPrefab)
      .Field("canCreate", &Meteors::canCreate)
      .Field("meteoritControllerAS", &Meteors::meteoritControllerAS);
  // mainCamera is left out, since InitMeteorit takes the current game camera at each launch.
  registry.Register<MeteorController>("MeteorController")
      .Inherit(movieClipBase)
      .Field("corePosition", &MeteorController::corePosition)
      .Field("tailPosition", &MeteorController::tailPosition);
}
}  // namespace

void RegisterEnvironmentComponents(engine::ComponentRegistry& registry) {
  // The path, scale and width are left out because InitBack works them out from the object's name
  // and the device.
  registry.Register<BackgroundOfLevelController>("BackgroundOfLevelController")
      .Field("initOnAwake", &BackgroundOfLevelController::initOnAwake)
      .Method("InitBack", &BackgroundOfLevelController::InitBack);
  registry.Register<MoonDummy>("MoonDummy");
  registry.Register<SunDummy>("SunDummy");
  RegisterWeatherComponents(registry);
}

}  // namespace game
