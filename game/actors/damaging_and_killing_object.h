#pragma once
// A blade or a row of spikes that kills through its trigger area: monsters die by a sharp kill (with their own
// delay), boxes open, glass takes a sharp hit unless canBreakGlass is cleared; bombs and everything else pass.
// The trigger area's KillingSpikeController calls Killing; the blade's own collider stays solid.
#include "game/actors/damaging_object.h"

namespace engine {
class Collider;
}

namespace game {

class DamagingAndKillingObject : public DamagingObject {
 public:
  bool isNotDamaging = false;  // no blood stages are prepared
  bool canBreakGlass = true;

  void Killing(engine::Collider& collider);

  void Start() override;
};

}  // namespace game
