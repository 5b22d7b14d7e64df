#pragma once
// A button: runs its click handlers when the pointer is pressed and released on it, and tints its graphic while it is
// pressed or cannot be used.
//
// Handlers: onClick, the calls authored in the scene file ({"object": path, "method": name}, run first, in order),
// then the functions code added with AddListener, in the order added. A click needs the button enabled on an active
// object and interactable; a button that is not still catches the press (nothing beneath it reacts), it just does
// nothing. Handlers may destroy the button, its panel or the whole scene: the rest of them still run, from copies.
//
// The tint goes onto the target graphic (the Graphic on the button's own object when none is set): normalColor,
// pressedColor while held down, disabledColor while not interactable. It multiplies the graphic's colour without
// replacing it (graphic.h).
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/field_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Button : public Component, public PointerPressHandler, public PointerClickHandler {
 public:
  std::vector<MethodCall> onClick;
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool pressed() const { return pressed_; }
  // Runs every handler now, as a click would (only when interactable); for code that presses a button itself.
  void Click();

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnPointerClick(const PointerEventData& event) override;

  void Start() override { ApplyTint(); }
  void Update() override { ApplyTint(); }
  void OnDisable() override;

 private:
  Graphic* target() const;
  void ApplyTint();

  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

}  // namespace engine
