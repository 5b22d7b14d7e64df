#pragma once
// One looping sound of a level (a motor, a saw) that goes quiet when the level is won. Its owner starts and
// stops it; the win notification stops every one of them. A script without a source, or a source without a
// clip, ignores both. It listens from its first frame and must stop listening when destroyed, since the
// notification center outlives every level.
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
