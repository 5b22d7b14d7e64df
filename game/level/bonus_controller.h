#pragma once
// The bomb bonuses of the eliminator levels. No bonus is ever collected: a BonusController removes its object
// before the first frame, taking its label and its effect (the two kinds below, which do nothing) with it. They
// are kept as kinds so that eliminator content naming them still loads.
#include "engine/core/component.h"

namespace game {

class BonusController : public engine::Component {
 public:
  void Start() override;
};

class BombsLabelAfterBonusCollectScript : public engine::Component {};

class CollectedBombDisappearingEffect : public engine::Component {};

}  // namespace game
