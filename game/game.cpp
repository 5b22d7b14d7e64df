#include "game/game.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "game/level/level_controller.h"
#include "game/menus/selector_statics.h"
#include "game/shell/game_manager.h"
#include "game/shell/gdpr.h"
#include "game/shell/init_game.h"
#include "game/shell/quorvane_logo.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& registry) {
  // The game's statics belong to one run; a later engine in the same process (the tests) starts from scratch.
  engine::Engine::AtShutdown([] {
    InitGame::isPaused = false;
    InitGame::DEBUG = false;
    InitGame::forcePrisonBuild = false;
    GDPR::gdprWasShown = false;
    LevelController::secondsSpentOnLevel = 0;
    LevelSelectorController::room = 0;
    RoomSelectorController::needShiftToNextRoom = false;
    RoomSelectorController::openingRoomSelectorFromMenu = false;
  });
  registry.Register<engine::Camera>("Camera").Field("orthographicSize", &engine::Camera::orthographicSize);
  registry.Register<InitGame>("InitGame").Field("buildSettings", &InitGame::buildSettings);
  registry.Register<GDPR>("GDPR").Method("OkPressedHandler", &GDPR::OkPressedHandler);
  registry.Register<QuorvaneLogo>("QuorvaneLogo")
      .Method("GoToMainMenu", &QuorvaneLogo::GoToMainMenu)
      .Method("PlayAnimation", &QuorvaneLogo::PlayAnimation);
  registry.Register<LevelController>("LevelController")
      .Field("bombs2Sculls", &LevelController::bombs2Sculls)
      .Field("bombs3Sculls", &LevelController::bombs3Sculls)
      .Field("bombsMedal", &LevelController::bombsMedal)
      .Field("isEliminatorLevel", &LevelController::isEliminatorLevel);
}

bool StartRun(engine::Engine& engine, const RunOptions& options, const std::optional<std::string>& scene) {
  InitGame::DEBUG = options.debug;
  InitGame::forcePrisonBuild = options.prisonBuild;
  auto& scenes = engine.scenes();
  const std::string first = scene.value_or(scenes.buildScenes().front().name);
  if (!scenes.LoadNow(first)) return false;
  // Every screen of the game reaches the game manager; a run that begins outside the boot scene gets its root
  // object this way (the manager brings in the boot scene, then this scene again).
  GameManager::Instance();
  return true;
}

nlohmann::json RunSummary() {
  nlohmann::json out;
  out["gameState"] = GameManager::inited ? GameStateName(GameManager::Instance().gameState) : "STARTING";
  return out;
}

}  // namespace game
