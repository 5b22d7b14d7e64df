#pragma once
// The storm over a level: its children are lightning bolts, and every few seconds (a whole number of seconds drawn
// from [frequencyMin, frequencyMax - 1]) one of them, picked at random, strikes while one of the thunder clips,
// picked at random, plays on lightningAS. The clips carry the thunder's lag themselves (a far strike rumbles in
// later), so the sound starts with the flash.
//
// The storm ends for good once the level is won, and never starts outside a level: the schedule is dropped then,
// not paused, so no strike is left pending behind the win panel.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"

namespace game {

class LightningController;

class LightningThunderController : public engine::Component {
 public:
  static constexpr const char* kShowCall = "_ShowLightning";

  int frequencyMin = 5;   // seconds
  int frequencyMax = 14;  // seconds, never reached: the longest wait is one less
  engine::Ref<engine::AudioSource> lightningAS;
  std::vector<engine::AssetPath> audioClips;                       // the thunder
  std::vector<engine::Ref<LightningController>> _lightningsArray;  // the bolts, in child order

  // One strike and its thunder, then the next one scheduled; nothing once the level is passed or gone.
  void ShowLightning();

  void Start() override;

 private:
  void ScheduleNext();
};

}  // namespace game
