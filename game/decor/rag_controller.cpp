#include "game/decor/rag_controller.h"

#include "game/decor/rag_animator_script.h"

namespace game {

namespace {
constexpr float kLoneRagFirstFlutterEarliest = 1;
}  // namespace

void RagController::Start() {
  InitMovieClipBase(0, false);
  // A lone rag that moves per flutter measures from here, like any decor prop.
  _initPosition = transform().position();
  if (!isPartOfAnimator) PlayRagAfter(kLoneRagFirstFlutterEarliest, maxDelay);
}

void RagController::PlayWind(int times, std::string_view nameAnimation) {
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player) return;
  player->PlayAnimation(nameAnimation, [this] { StopAnimationOfRag(); }, true, false, times, delayBetweenFrames, 0,
                        {});
}

void RagController::StopAnimationOfRag() {
  ragAnimator.With([](RagAnimatorScript& group) { group.FirstRagAnimationStopped(); });
}

}  // namespace game
