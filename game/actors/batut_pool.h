#pragma once
// A group of trampolines (its children): they sound through one source, at most once per pausebetweenSounds
// however many of them are hit, so a bomb rolling over a row of them is not a machine-gun of boings.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class BatutController;

class BatutPool : public engine::Component {
 public:
  float pausebetweenSounds = 0.1f;
  engine::Ref<engine::AudioSource> batutAS;  // the first trampoline's sound when not set
  std::vector<engine::Ref<BatutController>> _batuts;
  bool canSound = true;

  void BatutJump();
  // Reached by name as a delayed call.
  void CanSound() { canSound = true; }

  void Start() override;
};

}  // namespace game
