#pragma once
// Scream triggers: trigger areas that scare monsters. The area's marker picture only shows the level's author where
// the area lies, so each hides its own renderer before its first frame.
//
// ScreamTriggerController scares every monster whose own collider enters it. ScreamTrigger2Controller waits for one
// given collider (a bomb, a falling weight) and, each time that one enters, scares the monsters of its list in
// order; an empty list does nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
}

namespace game {

class MonstrController;

class ScreamTriggerController : public engine::Component {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

class ScreamTrigger2Controller : public engine::Component {
 public:
  engine::Ref<engine::Collider> whoToWait;
  std::vector<engine::Ref<MonstrController>> monsters;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
