#pragma once
// Something an interface element shows (an image, a text label): a colour, whether the pointer can hit it, and the
// tint a button lays over it while pressed or disabled.
//
// The pointer hits the rectangle of an enabled graphic with raycastTarget on; the element under the pointer is the
// topmost such graphic, and its press goes to the nearest handler above it (see event_system.h). A graphic that is
// only decoration turns raycastTarget off so that presses fall through to what lies below.
//
// The state tint is kept apart from the colour and multiplies it when drawn: game code that sets a colour (a grey
// closed room, a half-transparent button) and a button that darkens while pressed never overwrite each other.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tintable.h"

namespace engine {

class ComponentRegistry;
class RectTransform;

class Graphic : public Component, public Tintable {
 public:
  bool raycastTarget = true;

  Color color() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }

  // What a button multiplies the colour by (white when no button tints this graphic).
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }
  // The colour it is drawn with: colour times state tint.
  Color drawColor() const;

  RectTransform* rectTransform() const;

 protected:
  friend void RegisterUiComponents(ComponentRegistry& registry);
  Color color_{1, 1, 1, 1};

 private:
  Color stateTint_{1, 1, 1, 1};
};

}  // namespace engine
