#pragma once
// The hub of a level scene, published as levelController while the level lives. For now it carries what the shell
// reads from a level: that one is running, its result thresholds and shots, and the seconds spent on it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/shell/game_enums.h"

namespace game {

class LevelController : public engine::Component {
 public:
  static engine::Ref<LevelController> levelController;
  static int secondsSpentOnLevel;  // counted by the root object, in real seconds

  // Balls fired up to these counts earn two skulls, three skulls, three skulls and the medal.
  int bombs2Sculls = 5;
  int bombs3Sculls = 3;
  int bombsMedal = 2;
  bool isEliminatorLevel = false;
  int shotedBombs = 0;
  LevelState earnedLevelState = LevelState::OPENED;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
