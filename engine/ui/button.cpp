/*
 * Turns pointer events into a pressed flag, a tint on the target graphic and a run of the click
 * handlers; Click tests interactability itself, so pointer clicks and direct calls follow one
 * rule.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"

namespace engine {

Graphic* Button::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().GetComponent<Graphic>();
}

void Button::ApplyTint() {
  Graphic* g = target();
  if (!g) return;
  if (!interactable) {
    g->SetStateTint(disabledColor);
  } else {
    g->SetStateTint(pressed_ ? pressedColor : normalColor);
  }
}

void Button::OnDisable() {
  pressed_ = false;
  // Set directly because ApplyTint would pick disabledColor here when interactable is off.
  if (Graphic* g = target()) g->SetStateTint(normalColor);
}

void Button::OnPointerDown(const PointerEventData& /*event*/) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*event*/) {
  // Cleared even on a disabled button; only the tint needs it active.
  pressed_ = false;
  if (isActiveAndEnabled()) ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) {
  Click();
}

void Button::Click() {
  if (!IsInteractable()) return;
  // Copies: a handler may clear the listeners, add new ones or destroy this button.
  const std::vector<MethodCall> calls = onClick;
  const std::vector<std::function<void()>> listeners = listeners_;
  for (const MethodCall& call : calls)
    call.Invoke();
  for (const auto& listener : listeners) {
    if (listener) listener();
  }
}

}  // namespace engine
