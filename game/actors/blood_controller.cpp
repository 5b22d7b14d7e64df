#include "game/actors/blood_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace game {

void BloodController::InitBlood() {
  InitMovieClipBase(0, false);
}

void BloodController::Splash() {
  if (engine::Transform* rig = GetMainChild()) rig->SetLocalPosition(kSplashOffset);
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player) {
    // InitMovieClipBase has logged why there is no player; a splash that cannot play must still go.
    DestroyMovieClip();
    return;
  }
  const float delay =
      delayBetweenFrames + engine::Engine::Current().random().Range(-kFrameDelayJitter, kFrameDelayJitter);
  player->PlayAnimation("onlyOneAnimation", [this] { DestroyMovieClip(); }, false, false, 1, delay, 0, {});
}

}  // namespace game
