#pragma once
// The trigger area under a press ram: whatever enters it is crushed at once. Monsters die by a sharp kill without
// their delay, boxes open, bombs go off, glass takes an explosion's hit (it breaks, or cracks once more when it
// cannot crack from hits). Anything else passes. It never checks for a level: a ram only moves inside one, and
// the victims' own entries refuse what needs a level.
#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace game {

class PressKillTrigger : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
