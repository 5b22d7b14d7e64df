#pragma once
// Runs the hands of a tutorial level one after another: one hand is active at a time, and the next one comes
// delayBetweenHands seconds after the previous one was used. A used hand fires the cannon at its spot through the
// level controller (which fires only where the cannon may be controlled); an eliminator hand fires nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class TutorialHandController;

class HandsTutorialController : public engine::Component {
 public:
  std::vector<engine::Ref<TutorialHandController>> _hands;
  float delayBetweenHands = 3;
  int _currentHand = 0;

  void Start() override;
  // A hand was tapped at pos (shown at posVisual): fire and go on.
  void CurrentHandExposed(engine::Vec3 pos, engine::Vec3 posVisual);
  // An eliminator hand's brick broke: go on without a shot.
  void EliminatorHandExposed();

 private:
  void NextHand();
  void ShowCurrentHand();
};

}  // namespace game
