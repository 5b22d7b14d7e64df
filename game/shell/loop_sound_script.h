#pragma once
// One looping sound of a level (a motor, a saw) that goes quiet when the level is won.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

class LoopSoundScript : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSourceLoop;

  void Start() override;
  void OnDestroy() override;
  void StartLoop();
  void StopLoop();
  void StopByNotify(engine::SceneObject* sender);
};

}  // namespace game
