#pragma once
// The pulsing marker left where the last shot was aimed: a ring that grows from minScale to maxScale (factors of
// the template's own scale) while it fades from maxAlpha, again and again while activeTouch is set.
//
// Init must run once, right after the marker is made: it bakes the template's scale into the pulse, and a second
// call would bake it in twice. Clearing activeTouch lets the running pulse finish and starts no other; the pulse
// is a routine, so it also stops while the marker is inactive.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class LastTouchController : public engine::Component {
 public:
  static constexpr float kPulseStepSeconds = 0.03f;

  engine::Ref<engine::SpriteRenderer> sr;
  float maxAlpha = 0.5f;
  float minScale = 0.5f;
  float maxScale = 1.5f;
  float speedScale = 0.05f;
  float speedAlpha = 0.05f;
  bool activeTouch = true;  // pulses keep repeating while set; cleared when the level is won
  float actualScale = 0;
  float actualMaxScale = 0;

  void Init();
  void ChangePosition(float x, float y);

 private:
  void StartPulse();
  engine::Routine PulseRoutine();
};

}  // namespace game
