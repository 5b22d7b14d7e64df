#pragma once
// A blade, a row of spikes or a falling weight that shows the blood of the monsters that died on it: its clip's
// "onlyOneAnimation" holds the blood stages, frame 0 clean, and every monster killed by it (the monster calls
// Explode on the "Sharp" object it died on) shows one stage more. Stages only go forward; the last one stays.
//
// The two killing kinds derive from it and kill through a trigger area of their own (KillingSpikeController).
// Explode must never kill or break anything: a monster calls it from its own death.
#include "game/clips/movie_clip_base.h"

namespace game {

class DamagingObject : public MovieClipBase {
 public:
  static constexpr const char* kStagesSequence = "onlyOneAnimation";

  int _totalFrames = 0;
  int _currentFrame = 0;
  bool _isFullDestroyed = false;

  // Reads the stage count and shows the current stage.
  void InitDamagingObject();
  // One more blood stage (the cause is not used).
  void Explode(engine::SceneObject* cause) override;

  void Start() override;
};

}  // namespace game
