/*
 * Finds the two leaf renderers at the start, hides the fresh one and waits for the daylight
 * notification, which starts a routine that blends both a little each frame. The renderers are
 * tested at each use, so a bunch with only one of them still fades that one.
 */
#include "game/environment/leaf_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {
engine::SpriteRenderer* FirstChildRenderer(const engine::Ref<engine::SceneObject>& holder) {
  const engine::SceneObject* o = holder.get();
  engine::SceneObject* first = o ? o->child(0) : nullptr;
  return first ? first->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Start and OnDestroy both build the callback here, so the one removed matches the one added.
NotificationCenter::Callback FadeCallback(LeafController* leaves) {
  return NotificationCenter::Callback::Bind(leaves, &LeafController::Fade);
}
}  // namespace

void LeafController::Start() {
  _badLeafSR = FirstChildRenderer(badLeaf);
  _goodLeafSR = FirstChildRenderer(goodLeaf);
  if (!_badLeafSR || !_goodLeafSR)
    engine::log::Error("leaves \"{}\": badLeaf and goodLeaf each need a first child with a sprite renderer",
                       object().name());
  if (engine::SpriteRenderer* fresh = _goodLeafSR.get()) fresh->SetAlpha(0);
  fadeSpeed += engine::Engine::Current().random().Range(0.0f, kFadeSpeedSpread);
  NotificationCenter::getI().addCallback(Constants::FADE_MESSAGE_NOTIFY, FadeCallback(this));
  listening_ = true;
}

void LeafController::OnDestroy() {
  if (listening_) NotificationCenter::getI().removeCallback(Constants::FADE_MESSAGE_NOTIFY, FadeCallback(this));
}

void LeafController::Fade(engine::SceneObject*) {
  // A repeated notification must not start a second routine, which would double the speed of the
  // fade.
  if (!IsRoutineRunning("Swap")) StartRoutine(Swap(), "Swap");
}

engine::Routine LeafController::Swap() {
  while (true) {
    co_await engine::NextFrame{};
    // At 0.02 s a frame and fadeSpeed 2, t is 0.04: the fresh alpha goes from 0 to 0.04, then to
    // 0.0784. The clamp matters on a long frame: 0.6 s would give 1.2 and carry the alpha past its
    // end.
    const float t = std::clamp(engine::Engine::Current().time().deltaTime * fadeSpeed, 0.0f, 1.0f);
    if (engine::SpriteRenderer* dead = _badLeafSR.get()) dead->SetAlpha(dead->alpha() + (0 - dead->alpha()) * t);
    if (engine::SpriteRenderer* fresh = _goodLeafSR.get()) fresh->SetAlpha(fresh->alpha() + (1 - fresh->alpha()) * t);
  }
}

}  // namespace game
