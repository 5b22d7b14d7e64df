/*
 * Collects the sprites under the container at start, then moves their alpha frame by frame once
 * the notification arrives. FADE_IN takes the sprites themselves from opaque to transparent, so
 * what lies behind them appears; FADE_OUT does the reverse.
 */
#include "game/shell/fade_container_script.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/shell/notification_center.h"

namespace game {

void FadeContainerScript::Start() {
  for (engine::SceneObject* child : object().children()) {
    engine::SceneObject* inner = child->child(0);
    engine::SpriteRenderer* sr = inner ? inner->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sr) continue;
    sr->SetAlpha(fadeType == FadeType::FADE_IN ? 1.0f : 0.0f);
    childsSRArray_.emplace_back(sr);
  }
  NotificationCenter::getI().addCallback(notifyMessage,
                                         NotificationCenter::Callback::Bind(this, &FadeContainerScript::Fade));
}

void FadeContainerScript::OnDestroy() {
  // Removal names the callback by message and binding, so notifyMessage must still hold the text
  // used in Start.
  NotificationCenter::getI().removeCallback(notifyMessage,
                                            NotificationCenter::Callback::Bind(this, &FadeContainerScript::Fade));
}

void FadeContainerScript::Fade(engine::SceneObject*) {
  for (auto& sr : childsSRArray_) {
    if (engine::SpriteRenderer* r = sr.get()) {
      if (engine::SceneObject* parent = r->object().parent()) parent->SetActive(true);
    }
  }
  // FadeRoutine takes front() of the list, which needs at least one sprite.
  if (!childsSRArray_.empty()) StartRoutine(FadeRoutine(), "Fade");
}

engine::Routine FadeContainerScript::FadeRoutine() {
  while (true) {
    co_await engine::EndOfFrame{};
    engine::SpriteRenderer* first = childsSRArray_.front().get();
    if (!first) co_return;
    engine::Color c = first->color();
    float target;
    if (fadeType == FadeType::FADE_IN) {
      if (c.a <= 0.01f) co_return;
      target = 0;
    } else {
      // A lerp towards 1 never passes 1.01: a fade-out keeps running as long as the container lives.
      if (c.a >= 1.01f) co_return;
      target = 1;
    }
    // At speed 1.8 and 1/60 s per frame t is 0.03, so alpha goes 1, 0.97, 0.9409 and so on. The
    // clamp keeps a long frame from overshooting the target.
    const float t = std::clamp(fadeSpeed * engine::Engine::Current().time().deltaTime, 0.0f, 1.0f);
    c.a = c.a + (target - c.a) * t;
    for (auto& sr : childsSRArray_) {
      // The whole colour is copied, so the first sprite's tint replaces that of the others too.
      if (engine::SpriteRenderer* r = sr.get()) r->SetColor(c);
    }
  }
}

void FadeContainerScript::SwitchChilds() {
  for (engine::SceneObject* child : object().children())
    child->SetActive(!child->activeSelf());
}

}  // namespace game
