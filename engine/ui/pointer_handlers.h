#pragma once
// What a component implements to hear the pointer through the interface: presses, clicks and drags of the element it
// sits on or of any element below it in the hierarchy.
//
// The event system (event_system.h) finds the topmost element under the pointer and walks up from it to the first
// object that has an enabled component implementing the interface in question; every such component on that object
// hears the event. A click is a press and a release over the same handling object, without a drag in between.
// Handlers run inside the interface step of the frame (before Update); they may destroy objects, the pressed one
// included.
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  Vec2 position;             // logical screen pixels, origin bottom-left, y up
  Vec2 pressPosition;        // where the press began
  Vec2 delta;                // movement since the last event of this press
  Ref<SceneObject> pressed;  // the element first hit by the press
};

class PointerPressHandler {
 public:
  virtual ~PointerPressHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
  // The press ended, over the element or not, or was taken over by a drag.
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// A drag begins once a press has moved further than the event system's drag threshold; from then on the press
// belongs to the drag and will not click.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
  virtual void OnDrag(const PointerEventData& event) = 0;
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
