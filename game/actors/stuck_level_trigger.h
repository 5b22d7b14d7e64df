#pragma once
// The level's stuck trigger: a trigger area that waits for one given collider, the body whose arrival shows that the
// player has done what the level leads up to. When that collider enters, the trigger runs the calls the level binds
// to it (the level controller's CheckForLevelStuck) and removes its own object, so it fires once; a trigger with no
// calls bound still removes itself. Every other collider passes through unnoticed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"

namespace engine {
class Collider;
}

namespace game {

class StuckLevelTrigger : public engine::Component {
 public:
  engine::Ref<engine::Collider> waitForCollider;
  std::vector<engine::MethodCall> actionByEnteringEvent;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
