#pragma once
// A level controller that only publishes itself as the current level, for the tests of a level's parts (cannon,
// bombs, monsters, boxes, breakables, panels): they need "a level is running" without the hub's set-up, which
// brings in the game manager and the boot scene, looks for a cannon and backgrounds, and creates the HUD.
#include "game/level/level_controller.h"

namespace testing_support {

class QuietLevel : public game::LevelController {
 public:
  void Awake() override { levelController = this; }
  void Start() override {}
  void Update() override {}
  void OnDestroy() override {
    if (levelController.get() == this) levelController = nullptr;
  }
};

}  // namespace testing_support
