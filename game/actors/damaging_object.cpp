#include "game/actors/damaging_object.h"

namespace game {

void DamagingObject::Start() {
  InitMovieClipBase(0, false);
  InitDamagingObject();
}

void DamagingObject::InitDamagingObject() {
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player) return;
  _totalFrames = player->GetFrameCountOfAnimation(kStagesSequence);
  player->SetConcreteFrame(kStagesSequence, _currentFrame);
}

void DamagingObject::Explode(engine::SceneObject* /*cause*/) {
  // No stages were prepared (a blade that never bleeds, or a rig without the sequence): there is no next frame to
  // ask for, and asking would only log a missing frame per kill.
  if (_isFullDestroyed || _totalFrames == 0) return;
  ++_currentFrame;
  if (_currentFrame != _totalFrames) {
    if (AnimationMovieClipController* player = GetAnimationOfMovieClip())
      player->SetConcreteFrame(kStagesSequence, _currentFrame);
  } else {
    _isFullDestroyed = true;
  }
}

}  // namespace game
