/*
 * Turns the logical screen size into a canvas scale, and from that derives the canvas's size, its
 * placement over the camera and the mappings between screen points and its local space. The scale
 * is worked out anew on each query, so a resize shows in the next call, while the root's transform
 * follows only when Place runs. Awake looks up the sorting layer, then places the canvas once.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"
#include "engine/scene/fields.h"

namespace engine {

Vec2 LogicalScreenSize() {
  if (!Engine::exists()) return {1920.0f, 1080.0f};
  const Application& app = Engine::Current().app();
  return {static_cast<float>(std::max(app.screenWidth(), 1)), static_cast<float>(std::max(app.screenHeight(), 1))};
}

void CanvasScaler::Describe(RecordTable<CanvasScaler>& table) {
  table.Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
  const float refW = std::max(referenceResolution.x, 1.0f), refH = std::max(referenceResolution.y, 1.0f);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms blends the two ratios as a geometric mean. With a 1920x1080 reference, a
  // 2400x1080 screen and match 0.5, the ratios 1.25 and 1 give sqrt(1.25), about 1.118.
  const float logW = std::log2(screen.x / refW), logH = std::log2(screen.y / refH);
  return std::exp2(logW + (logH - logW) * match);
}

Camera* Canvas::camera() const {
  if (Camera* c = worldCamera.get(); c && c->isActiveAndEnabled()) return c;
  return Camera::Main(object().world());
}

bool Canvas::isRoot() const {
  for (const SceneObject* o = object().parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

const Canvas& Canvas::root() const {
  const Canvas* top = this;
  for (const SceneObject* o = object().parent(); o; o = o->parent()) {
    // No early exit: each canvas found higher up replaces the last, so the outermost wins.
    if (const Canvas* c = o->GetComponent<Canvas>()) top = c;
  }
  return *top;
}

float Canvas::scaleFactor() const {
  return scaler.ScaleFactor(LogicalScreenSize());
}

Vec2 Canvas::size() const {
  return LogicalScreenSize() * (1.0f / scaleFactor());
}

Rect Canvas::rect() const {
  const Vec2 s = size();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

void Canvas::Place() const {
  if (!isRoot()) return;
  Transform& t = transform();
  Vec3 position{0, 0, t.position().z};
  float scale = 1.0f;
  if (const Camera* cam = camera()) {
    const Vec3 c = cam->transform().position();
    position.x = c.x;
    position.y = c.y;
    scale = scaleFactor() / cam->view().pixelsPerUnit();
  }
  t.SetPosition(position);
  t.SetRotation(0);
  const Transform* parent = t.parent();
  // The scale wanted is a world scale, so the parent's is divided out: 0.02 under a parent scaled
  // by 2 is stored as 0.01. An axis where the parent's scale is nearly zero skips the division,
  // which would give huge or infinite values.
  const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
  auto divide = [](float s, float by) { return std::fabs(by) < 1e-12f ? s : s / by; };
  t.SetLocalScale({divide(scale, ps.x), divide(scale, ps.y), 1.0f});
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  const float k = scaleFactor();
  const Vec2 s = size();
  // At scale 2 on a 3840x2160 screen the canvas is 1920x1080, so (3840, 2160) becomes (960, 540),
  // its top right corner.
  return {screen.x / k - s.x * 0.5f, screen.y / k - s.y * 0.5f};
}

Vec2 Canvas::CanvasToScreen(Vec2 local) const {
  const float k = scaleFactor();
  const Vec2 s = size();
  return {(local.x + s.x * 0.5f) * k, (local.y + s.y * 0.5f) * k};
}

Affine2 Canvas::CanvasToScreenMatrix() const {
  const float k = scaleFactor();
  const Vec2 s = size();
  // Same mapping as CanvasToScreen, with the half-size offset already multiplied into pixels.
  return {k, 0, 0, k, s.x * 0.5f * k, s.y * 0.5f * k};
}

void Canvas::Awake() {
  // Looked up only while the index is negative; an unknown name is logged and placement still goes
  // ahead.
  if (layer_.index < 0 && Engine::exists()) {
    layer_.index = SortingLayerIndex(Engine::Current().project(), layer_.name);
    if (layer_.index < 0) log::Error("{}: unknown sorting layer \"{}\"", object().name(), layer_.name);
  }
  Place();
}

bool Canvas::SetSortingLayerName(std::string_view name) {
  return layer_.Set(name, object().name());
}

int Canvas::sortingLayerIndex() const {
  return layer_.drawIndex();
}

bool Canvas::DrawsBelow(const Canvas& a, const Canvas& b) {
  const int la = a.sortingLayerIndex(), lb = b.sortingLayerIndex();
  if (la != lb) return la < lb;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.object().sequence() < b.object().sequence();
}

}  // namespace engine
