#pragma once
// The mouth of a grinding mechanism: a trigger area that hands every monster entering it to its mechanism.
// Only a collider whose own object carries the monster counts, so the monster's blood and pieces pass through.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class MechanismController;

class MechanismTrigger : public engine::Component {
 public:
  engine::Ref<MechanismController> mechanismController;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
