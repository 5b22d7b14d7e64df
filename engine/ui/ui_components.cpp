/*
 * Ties the names that scene files use to C++ members. Each registry.Register call opens a chain
 * for one component type, and every Field or Method call in that chain pairs a string with a
 * pointer to a member. Nothing here creates a component or keeps state; the registry passed in
 * holds the result.
 */
#include "engine/ui/ui_components.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/page_indicator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/scroll_pager.h"
#include "engine/ui/text.h"

namespace engine {

// The strings are the file format and the member pointers are the code side. A member can be
// renamed freely as long as its string stays, while changing a string breaks the scene files that
// use it.
void RegisterUiComponents(ComponentRegistry& registry) {
  // "anchoredPosition" binds to authoredAnchoredPosition_, so a scene file sets the authored value
  // under the shorter name.
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::authoredAnchoredPosition_);
  // "sortingLayerName" is stored in layer_; the other strings here match their members.
  registry.Register<Canvas>("Canvas")
      .Field("sortingLayerName", &Canvas::layer_)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaler", &Canvas::scaler)
      .Field("receivesInput", &Canvas::receivesInput)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("worldCamera", &Canvas::worldCamera);
  registry.Register<Image>("Image")
      .Field("sprite", &Image::sprite_)
      .Field("color", &Image::color_)
      .Field("raycastTarget", &Image::raycastTarget);
  // Only "color" differs from its member, color_.
  registry.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("wrap", &Text::wrap)
      .Field("shrinkToFit", &Text::shrinkToFit)
      .Field("minFontSize", &Text::minFontSize)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor)
      .Field("color", &Text::color_)
      .Field("raycastTarget", &Text::raycastTarget);
  // Click is registered as a method, so it is found by name, in the same form as the "method"
  // entry of an onClick target.
  registry.Register<Button>("Button")
      .Field("onClick", &Button::onClick)
      .Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Method("Click", &Button::Click);
  registry.Register<PageIndicator>("PageIndicator")
      .Field("pager", &PageIndicator::pager)
      .Field("dot", &PageIndicator::dot)
      .Field("currentDot", &PageIndicator::currentDot)
      .Field("dotSize", &PageIndicator::dotSize);
  registry.Register<RowLayout>("RowLayout").Field("spacing", &RowLayout::spacing);
  // The last chain; a new component type needs a chain of its own in this function before files
  // can name it.
  registry.Register<ScrollPager>("ScrollPager")
      .Field("content", &ScrollPager::content)
      .Field("startingPage", &ScrollPager::startingPage)
      .Field("pageWidth", &ScrollPager::pageWidth)
      .Field("swipeThreshold", &ScrollPager::swipeThreshold)
      .Field("glideRate", &ScrollPager::glideRate)
      .Field("layoutPages", &ScrollPager::layoutPages)
      .Field("selfMoving", &ScrollPager::selfMoving);
}

}  // namespace engine
