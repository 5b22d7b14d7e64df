#include "game/actors/mechanism_bulk_controller.h"

namespace game {

void MechanismBulkController::Init() {
  InitMovieClipBase(0, false);
  if (AnimationMovieClipController* clip = _animation.get()) {
    clip->PlayAnimation("onlyOneAnimation", [this] { DestroyMovieClip(); }, false, false, 1, delayBetweenFrames, 0,
                        {});
  } else {
    DestroyMovieClip();  // a rig without a player would stay on screen for good
  }
}

}  // namespace game
