#pragma once
// A hinge builder: a marker placed where two bodies meet. Before the level's first frame it pins them together at
// its position with a hinge and removes itself, whether it joined anything or not.
//
// Only solid colliders count, one per object, so a trigger area at the same point or a second collider of one body
// never spoils the pair. The hinge lives on the first body and is registered with the second one's actor, so it goes
// when either of them dies.
#include "engine/core/component.h"

namespace game {

class HingeDynamicJoint : public engine::Component {
 public:
  bool sleepBodies = false;  // the joined bodies start at rest and asleep

  void Start() override;
};

}  // namespace game
