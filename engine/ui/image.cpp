/*
 * Works out the colour a graphic is drawn with, finds its rect transform, and resizes an image's
 * rectangle to its sprite's region.
 */
#include "engine/ui/image.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Color Graphic::drawColor() const {
  // Channel by channel: a red of 0.5 under a tint of 0.8 gives 0.4.
  return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
}

RectTransform* Graphic::rectTransform() const {
  return object().GetComponent<RectTransform>();
}

void Image::SetNativeSize() {
  RectTransform* r = rectTransform();
  if (!sprite_ || !r) return;
  const RectI region = sprite_->region();
  r->SetSizeWithCurrentAnchors(0, static_cast<float>(region.w));
  r->SetSizeWithCurrentAnchors(1, static_cast<float>(region.h));
}

}  // namespace engine
