#pragma once
// A group of tappable bricks, on their parent: its bricks blink in step, and a tap on any of them breaks them all
// with one group sound. Bricks are taken from the children once, before the first frame, in child order.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class DestroyingBrickController;

class DestroyingBricksPool : public engine::Component {
 public:
  std::vector<engine::Ref<DestroyingBrickController>> _bricksPool;
  engine::Ref<engine::AudioSource> brickAS;  // the group's break

  // A brick of the group was tapped. Two bricks tapped in one frame call it twice: the sound plays twice, and
  // every brick still breaks once.
  void BrickTouched();
  // The delayed call "_PlayIdle": every brick blinks at once, playing or not, so the group blinks in step.
  void PlayIdle();

  void Start() override;
};

}  // namespace game
