#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle by anchors, a pivot, an anchored
// position and a size delta, on top of the object's own Transform.
//
// Units are canvas units (reference pixels of the canvas scaler, 1080 of them from the bottom of the screen to the
// top). The element's local space is its Transform's: the origin is the pivot, so rect() is (-pivot * size, size),
// and the Transform's local scale and rotation still apply around the pivot.
//   size            = (anchorMax - anchorMin) * parent size + sizeDelta
//   anchor point    = parent min + lerp(anchorMin, anchorMax, pivot) * parent size
//   local position  = anchor point + anchoredPosition
// anchoredPosition is not stored apart from the Transform: it is read from the local position, so moving the object
// (a tween, a world-position lerp) moves its anchored position too. When the anchor point moves (the parent was
// resized, anchors or pivot changed) the local position follows it, keeping the anchored position, as a layout
// should. After a reparenting the local position is taken as it is.
//
// Trap: a file's "position" on an object with a rect transform only keeps its z: x and y come from the authored
// anchoredPosition, applied when the element is first laid out (its Awake or the first read, whichever comes first).
// Place a woken element through SetAnchoredPosition or its Transform.
//
// The root of a canvas is sized and placed by its canvas, whatever its own fields say. An element whose parent has
// neither a rect transform nor a canvas sits in an empty rectangle at the parent's origin.
#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class ComponentRegistry;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  void Awake() override { Refresh(); }

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // The rectangle in local space (origin at the pivot).
  Rect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }
  // Sets sizeDelta so that the rectangle has this size along one axis (0: x, 1: y), whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> GetWorldCorners() const;
  // The root canvas this element is drawn on, or nullptr when there is none above it.
  Canvas* canvas() const;
  // A logical screen point (origin bottom-left, y up) in this element's local space; nullopt without a canvas or
  // when the element is collapsed to nothing (a zero scale).
  std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
  // A local point on the logical screen; nullopt without a canvas.
  std::optional<Vec2> LocalToScreen(Vec2 local) const;
  // Whether a logical screen point falls inside the rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;

  // Brings the local position up to date with the anchor point (see above). The layout pass calls it every frame;
  // every accessor calls it first, so reads are never a frame late.
  void Refresh() const;

 private:
  friend void RegisterUiComponents(ComponentRegistry& registry);

  Vec2 AnchorPoint() const;

  Vec2 authoredAnchoredPosition_{};
  // The anchor point the local position was last measured against, and the parent it belonged to.
  mutable Vec2 lastAnchor_{};
  mutable SlotId lastParent_{};
  mutable bool placed_ = false;
};

// The rectangle children of this object are laid out in, in its local space: its rect transform's, its canvas's,
// or an empty rectangle at its origin.
Rect ContainerRect(const SceneObject& object);

}  // namespace engine
