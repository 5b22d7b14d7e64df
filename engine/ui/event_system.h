#pragma once
// The interface's subsystem: it lays the canvases out, gives the pointer to the interface before the game sees it,
// draws the canvases, and owns the fonts.
//
//   DispatchInterface  (after the fixed steps, before Update) lay out every canvas, then: a press goes to the
//                      topmost element under the pointer, a movement past the drag threshold starts a drag, a release
//                      ends it or, over the element that took the press, clicks it. Whether the interface holds the
//                      pointer this frame is then known to everyone after it: pointerOverInterface() and
//                      Input::interfaceTookPointer(), so the cannon reading its input in LateUpdate leaves a press on
//                      the pause button alone.
//   Render             (as a draw source of the renderer) every active root canvas adds its graphics as quads, in
//                      hierarchy order, keyed by the canvas's sorting layer and order: canvases interleave with
//                      sprites.
//
// Topmost: among the root canvases that receive input, the one drawn last (sorting layer, order, creation); inside a
// canvas, the graphic drawn last (a later sibling covers an earlier one, a child covers its parent). Only enabled
// graphics with raycastTarget on, on active objects, are hit. The element hit takes the press even when nothing on
// it handles it (a panel's backdrop shields the world below); handlers are found from it upwards
// (pointer_handlers.h).
//
// One pointer. A press and a release fed in the same frame (a scripted click) press and click in that frame.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/render/draw_list.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Engine;
class Canvas;
class Graphic;
class FontLibrary;
class SceneObject;

class EventSystem final : public Subsystem, public DrawSource {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  void DispatchInterface() override;
  void Render() override;
  void SubmitDraws(DrawList& list) override;

  // The pointer is over an element that receives input, as of this frame's interface step.
  bool pointerOverInterface() const { return over_; }
  // The interface has the pointer this frame: it is over an element, or the press that is held (or ended this
  // frame) began on one. The same value is on Input::interfaceTookPointer().
  bool interfaceTookPointer() const { return took_; }
  // The press in progress began on the interface.
  bool pressOnInterface() const { return press_.active && press_.onInterface; }

  // The topmost element under a logical screen point (see above), or nullptr.
  SceneObject* ElementAt(Vec2 screen);
  // The screen point at the centre of the active interface element with that name (the first in creation order
  // that lies on a canvas), or nullopt: what a scripted click on a named button presses.
  std::optional<Vec2> ScreenCenterOf(std::string_view name);

  // Puts every root canvas over its camera and brings every element's position up to date.
  void LayOut();
  // Root canvases that are drawn, bottom first.
  std::vector<Canvas*> Canvases();

  FontLibrary& fonts() { return *fonts_; }

  float dragThreshold = 10.0f;  // logical screen pixels

 private:
  struct Press {
    bool active = false;
    bool onInterface = false;
    bool eligibleForClick = false;
    bool dragging = false;
    Vec2 pressPosition, lastPosition;
    Ref<SceneObject> hit, pressTarget, dragTarget;
  };

  std::optional<Vec2> PointerScreen() const;
  void BeginPress(Vec2 at);
  void MovePress(Vec2 at);
  void EndPress(Vec2 at);
  PointerEventData EventAt(Vec2 at) const;
  void EnsureDrawSource();

  Engine& engine_;
  std::unique_ptr<FontLibrary> fonts_;
  bool drawSource_ = false;
  bool over_ = false, took_ = false;
  Press press_;
};

}  // namespace engine
