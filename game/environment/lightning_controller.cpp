/*
 * Holds the bolt on frame 0 of its resting sequence until a strike is asked for; without a clip
 * player both methods do nothing to the picture.
 */
#include "game/environment/lightning_controller.h"

namespace game {

void LightningController::Start() {
  InitMovieClipBase();
  if (AnimationMovieClipController* player = GetAnimationOfMovieClip())
    player->SetConcreteFrame(AnimationMovieClipController::kFirstSequence, 0);
}

void LightningController::StartLightning() {
  if (AnimationMovieClipController* player = GetAnimationOfMovieClip())
    player->PlayAnimation(kStrikeSequence, {}, true, false, 1, delayBetweenFrames, 0, {});
}

}  // namespace game
