/*
 * Describes the level controller to the component registry, tying text names to its fields and
 * methods so they can be reached by name. It holds no state and runs no level logic itself.
 */
#include "game/level/level_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/monstr_controller.h"
#include "game/level/level_controller.h"

namespace game {

// Each text name here repeats the member's C++ name, but nothing ties the two together: the
// compiler checks the member pointer, not the string. Renaming a member therefore leaves its
// registered name as it was, and changing the string changes the name the registry knows.
void RegisterLevelComponents(engine::ComponentRegistry& registry) {
  using L = LevelController;
  // Several of these fields steer the cannon: bossLevel selects the ball template, tutorialLevel
  // turns off pointer aiming and the touch marker, and an empty lastTouchPrefab means no marker is
  // made. State that changes during play, such as isSunriseStarted and lastTouchController, is not
  // registered here.
  registry.Register<LevelController>("LevelController")
      .Field("bossLevel", &L::bossLevel)
      .Field("eliminatorLevel", &L::eliminatorLevel)
      .Field("tutorialLevel", &L::tutorialLevel)
      .Field("canSkipLevel", &L::canSkipLevel)
      .Field("ambientType", &L::ambientType)
      .Field("bombs2Sculls", &L::bombs2Sculls)
      .Field("bombs3Sculls", &L::bombs3Sculls)
      .Field("bombsMedal", &L::bombsMedal)
      .Field("levelCameraSize", &L::levelCameraSize)
      .Field("levelCameraPosX", &L::levelCameraPosX)
      .Field("bossHealthBarY", &L::bossHealthBarY)
      .Field("scaleForPauseButtonArea", &L::scaleForPauseButtonArea)
      .Field("moonTime", &L::moonTime)
      .Field("sunTime", &L::sunTime)
      .Field("delayBeforeBackLight", &L::delayBeforeBackLight)
      .Field("backLightTime", &L::backLightTime)
      .Field("pauseAfterlastDeadBeforeSunrise", &L::pauseAfterlastDeadBeforeSunrise)
      .Field("pauseAfterStartBackLightBeforeWinPanel", &L::pauseAfterStartBackLightBeforeWinPanel)
      .Field("delayBeforeCheckStuck", &L::delayBeforeCheckStuck)
      .Field("stuckMonsterLive", &L::stuckMonsterLive)
      .Field("stuckMessageBoxPrefab", &L::stuckMessageBoxPrefab)
      .Field("levelUIPrefab", &L::levelUIPrefab)
      .Field("pauseMenuPrefab", &L::pauseMenuPrefab)
      .Field("winPanelPrefab", &L::winPanelPrefab)
      .Field("ratingPanelPrefab", &L::ratingPanelPrefab)
      .Field("thanksBoxPrefab", &L::thanksBoxPrefab)
      .Field("lastTouchPrefab", &L::lastTouchPrefab)
      .Field("levelControllerAS", &L::levelControllerAS)
      .Field("ambientAS", &L::ambientAS)
      .Field("fireAS", &L::fireAS)
      .Field("eliminatorTapAS", &L::eliminatorTapAS)
      .Field("winKoko", &L::winKoko)
      .Field("night_1_ambient_clip", &L::night_1_ambient_clip)
      .Field("night_2_ambient_clip", &L::night_2_ambient_clip)
      .Field("wind_ambient_clip", &L::wind_ambient_clip)
      .Field("rain_ambient_clip", &L::rain_ambient_clip)
      .Field("volcano_ambient_clip", &L::volcano_ambient_clip)
      .Field("speedOfStopAS", &L::speedOfStopAS)
      .Method("CheckForLevelStuck", &L::CheckForLevelStuck)
      .Method("ResetLevelHandler", &L::ResetLevelHandler)
      .Method("ResetLevelHandlerFromWinScreen", &L::ResetLevelHandlerFromWinScreen)
      .Method("InstantPauseMenu", &L::InstantPauseMenu)
      .Method("DEBUG_LevelPassed", &L::DEBUG_LevelPassed)
      .Method("ShakeSky", &L::ShakeSky)
      .Method("ShakeBackground", &L::ShakeBackground);
}

}  // namespace game
