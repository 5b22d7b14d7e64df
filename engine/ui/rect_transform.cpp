/*
 * Computes an element's rectangle from its parent's and keeps its Transform in step with the
 * anchor point. Sizes are not stored: rect() climbs through ContainerRect on each call until a
 * canvas or an object without a rect transform ends the walk. Positions hinge on Refresh, which
 * records the anchor in lastAnchor_ for the anchored position to be measured against. The screen
 * conversions place the canvas first, then go through its local space.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// The canvas that makes this object a canvas root, if any.
const Canvas* RootCanvasOn(const SceneObject& object) {
  const Canvas* c = object.GetComponent<Canvas>();
  return c && c->isRoot() ? c : nullptr;
}

}  // namespace

// A canvas root takes its canvas's rectangle even if it has a rect transform; a nested canvas is
// asked only when the object has none.
Rect ContainerRect(const SceneObject& object) {
  if (const Canvas* c = RootCanvasOn(object)) return c->rect();
  if (const RectTransform* r = object.GetComponent<RectTransform>()) return r->rect();
  if (const Canvas* c = object.GetComponent<Canvas>()) return c->rect();
  return {};
}

Rect RectTransform::rect() const {
  if (const Canvas* c = RootCanvasOn(object())) return c->rect();
  const SceneObject* parent = object().parent();
  const Rect p = parent ? ContainerRect(*parent) : Rect{};
  // Anchors 0 and 1 in a parent 800 wide with a sizeDelta of -40 give 760; with equal anchors the
  // parent's share is 0 and sizeDelta is the size.
  const Vec2 size = Mul(anchorMax - anchorMin, p.size()) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorPoint() const {
  const SceneObject* parent = object().parent();
  const Rect p = parent ? ContainerRect(*parent) : Rect{};
  const Vec2 anchor = anchorMin + Mul(anchorMax - anchorMin, pivot);
  return p.min() + Mul(anchor, p.size());
}

// With the element at x 120 and its anchor moving from 100 to 130, the local x becomes 150 and the
// anchored x stays 20.
void RectTransform::Refresh() const {
  // A canvas root is placed by its canvas.
  if (RootCanvasOn(object())) return;
  Transform& t = transform();
  const Vec2 anchor = AnchorPoint();
  const SceneObject* parent = object().parent();
  const SlotId parentId = parent ? parent->slotId() : SlotId{};
  Vec3 p = t.localPosition();
  if (!placed_) {
    p.x = anchor.x + authoredAnchoredPosition_.x;
    p.y = anchor.y + authoredAnchoredPosition_.y;
    t.SetLocalPosition(p);
    placed_ = true;
  } else if (parentId == lastParent_ && !(anchor == lastAnchor_)) {
    // The anchor point moved under the element: keep the anchored position.
    p.x += anchor.x - lastAnchor_.x;
    p.y += anchor.y - lastAnchor_.y;
    t.SetLocalPosition(p);
  }
  // After a reparenting this is the only step that runs: the local position stands and is measured
  // from the new parent's anchor from now on.
  lastAnchor_ = anchor;
  lastParent_ = parentId;
}

Vec2 RectTransform::anchoredPosition() const {
  Refresh();
  return transform().localPosition().xy() - lastAnchor_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Refresh();
  Vec3 p = transform().localPosition();
  p.x = lastAnchor_.x + position.x;
  p.y = lastAnchor_.y + position.y;
  transform().SetLocalPosition(p);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const SceneObject* parent = object().parent();
  const Rect p = parent ? ContainerRect(*parent) : Rect{};
  if (axis == 0) {
    // The size formula solved for sizeDelta: a width of 300 with anchors 0 and 1 in a parent 800
    // wide needs -500.
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * p.width;
  } else {
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * p.height;
  }
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  Refresh();
  const Rect r = rect();
  const Affine2 m = transform().localToWorld();
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.yMin()})};
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    // The walk does not stop at the first canvas, so the outermost one wins.
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  }
  return found;
}

namespace {

// Local space of the element onto the local space of its canvas root.
Affine2 ElementToCanvas(const RectTransform& element, const Canvas& canvas) {
  return canvas.transform().localToWorld().Inverse() * element.transform().localToWorld();
}

bool Degenerate(const Affine2& m) {
  // The determinant is the factor by which the matrix scales areas; near 0 it has no usable
  // inverse.
  return std::fabs(m.a * m.d - m.b * m.c) < 1e-12f;
}

}  // namespace

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
  const Canvas* c = canvas();
  if (!c) return std::nullopt;
  c->Place();
  Refresh();
  const Affine2 m = ElementToCanvas(*this, *c);
  if (Degenerate(m)) return std::nullopt;
  return m.Inverse().Apply(c->ScreenToCanvas(screen));
}

std::optional<Vec2> RectTransform::LocalToScreen(Vec2 local) const {
  const Canvas* c = canvas();
  if (!c) return std::nullopt;
  c->Place();
  Refresh();
  // A collapsed element still maps forward to a point, so Degenerate is not asked here.
  return c->CanvasToScreen(ElementToCanvas(*this, *c).Apply(local));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  const auto local = ScreenToLocal(screen);
  return local && rect().Contains(*local);
}

}  // namespace engine
