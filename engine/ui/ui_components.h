#pragma once
// Makes the interface components known to scene files. Call once per registry.
//   "RectTransform"  anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition
//   "Canvas"         sortingLayerName, sortingOrder, scaler {referenceResolution, matchWidthOrHeight},
//                    receivesInput, worldCamera
//   "Image"          sprite, color, raycastTarget
//   "Text"           text, font ("main" or "alternative"), fontSize, alignment ("UpperLeft" ... "LowerRight"),
//                    lineSpacing, wrap, color, raycastTarget
//   "Button"         onClick [{"object": path, "method": name}], interactable, targetGraphic, normalColor,
//                    pressedColor, disabledColor; method "Click"
//   "ScrollPager"    content, startingPage, pageWidth, swipeThreshold, glideRate, layoutPages, selfMoving
// The interface subsystem itself is added to the engine apart: engine.AddSubsystem<EventSystem>(engine).
namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
