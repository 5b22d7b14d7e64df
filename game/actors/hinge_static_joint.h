#pragma once
// A weld builder: a marker placed where two bodies meet. Before the level's first frame it welds them at its
// position with a fixed joint and removes itself, whether it joined anything or not.
//
// Unlike the hinge builder it counts every collider at the point, trigger areas too: a third collider there means it
// joins nothing. The joint lives on the first body and is registered with the second one's actor.
#include "engine/core/component.h"

namespace game {

class HingeStaticJoint : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
