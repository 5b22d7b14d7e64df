#include "game/actors/press_dust_controller.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game {

void PressDustController::Start() {
  InitMovieClipBase(0, false);
  if (engine::Transform* rig = GetMainChild()) rig->object().SetActive(false);
}

void PressDustController::Dust() {
  engine::Transform* rig = GetMainChild();
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!rig || !player) return;
  rig->object().SetActive(true);
  // A puff still showing would otherwise run a second schedule on the same counter, twice as fast.
  player->StopAnimation();
  player->PlayAnimation(kPuffSequence, [this] { EndAnimation(); }, false, false, 1, delayBetweenFrames, 0, {});
}

void PressDustController::EndAnimation() {
  if (engine::Transform* rig = GetMainChild()) rig->object().SetActive(false);
}

}  // namespace game
