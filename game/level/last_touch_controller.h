#pragma once
// The pulsing marker left where the last shot was aimed.
#include "engine/core/component.h"

namespace game {

class LastTouchController : public engine::Component {
 public:
  bool activeTouch = true;  // pulses keep repeating while set; cleared when the level is won

  void Init();
  void ChangePosition(float x, float y);
};

}  // namespace game
