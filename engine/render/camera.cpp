/*
 * Converts points between world, screen, viewport, render target and window for an orthographic
 * camera. Camera::view takes a snapshot as a CameraView, whose conversions all rest on
 * pixelsPerUnit, and Letterbox fits the logical screen into a window of another shape. Screen and
 * world have y pointing up, the render target and the window have it pointing down, so crossing
 * between them flips y.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

float CameraView::pixelsPerUnit() const {
  // A zero or negative size would put the world at infinity; treat it as the smallest sensible view instead.
  const float size = std::max(orthographicSize, 1e-4f);
  // orthographicSize is half the visible height: 1080 pixels at size 5 give 108 pixels per unit.
  return static_cast<float>(screenHeight) / (2.0f * size);
}

Vec2 CameraView::ScreenToWorld(Vec2 screen) const {
  const float k = pixelsPerUnit();
  // The middle of the screen is the camera's position; WorldToScreen is the exact reverse and has
  // to change along with this.
  return {(screen.x - static_cast<float>(screenWidth) * 0.5f) / k + position.x,
          (screen.y - static_cast<float>(screenHeight) * 0.5f) / k + position.y};
}

Vec2 CameraView::WorldToScreen(Vec2 world) const {
  const float k = pixelsPerUnit();
  return {(world.x - position.x) * k + static_cast<float>(screenWidth) * 0.5f,
          (world.y - position.y) * k + static_cast<float>(screenHeight) * 0.5f};
}

Vec2 CameraView::WorldToViewport(Vec2 world) const {
  const Vec2 s = WorldToScreen(world);
  return {s.x / static_cast<float>(screenWidth), s.y / static_cast<float>(screenHeight)};
}

Vec2 CameraView::ViewportToWorld(Vec2 viewport) const {
  return ScreenToWorld({viewport.x * static_cast<float>(screenWidth), viewport.y * static_cast<float>(screenHeight)});
}

Affine2 CameraView::WorldToTarget() const {
  const float k = pixelsPerUnit();
  Affine2 m;
  m.a = k;
  // The negative scale flips y, which is why ty below adds position.y * k where tx subtracts.
  m.d = -k;
  m.tx = static_cast<float>(screenWidth) * 0.5f - position.x * k;
  m.ty = static_cast<float>(screenHeight) * 0.5f + position.y * k;
  return m;
}

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position().xy();
  v.orthographicSize = orthographicSize;
  v.screenWidth = screenWidth();
  v.screenHeight = screenHeight();
  return v;
}

int Camera::screenWidth() const {
  // Without a running engine a 1920 by 1080 screen is assumed, so the conversions still have a
  // size to divide by.
  return Engine::exists() ? Engine::Current().app().screenWidth() : 1920;
}
int Camera::screenHeight() const {
  return Engine::exists() ? Engine::Current().app().screenHeight() : 1080;
}

Camera* Camera::Main(const World& world) {
  // A tagged object whose camera is disabled does not hide an untagged working one.
  if (SceneObject* o = world.FindWithTag("MainCamera")) {
    if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  }
  Camera* first = world.FindObjectOfType<Camera>();
  return first && first->isActiveAndEnabled() ? first : nullptr;
}

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
  Letterbox l;
  // Sizes below 1 are raised to 1, which keeps the scale finite and above 0 for the divisions in
  // WindowToScreen.
  l.logicalWidth = std::max(logicalWidth, 1);
  l.logicalHeight = std::max(logicalHeight, 1);
  const float ww = static_cast<float>(std::max(windowWidth, 1)), wh = static_cast<float>(std::max(windowHeight, 1));
  const float lw = static_cast<float>(l.logicalWidth), lh = static_cast<float>(l.logicalHeight);
  // The smaller ratio makes the whole picture fit, and the rest becomes equal bars. A 2000 by 1000
  // window with a 1000 by 1000 logical size gives scale 1, offsetX 500 and offsetY 0.
  l.scale = std::min(ww / lw, wh / lh);
  l.offsetX = (ww - lw * l.scale) * 0.5f;
  l.offsetY = (wh - lh * l.scale) * 0.5f;
  return l;
}

Vec2 Letterbox::WindowToScreen(Vec2 window) const {
  // In that example window point (500, 0), the picture's top left corner, becomes screen point (0,
  // 1000). Points on the bars fall outside the logical size and are not clamped.
  return {(window.x - offsetX) / scale, static_cast<float>(logicalHeight) - (window.y - offsetY) / scale};
}

Vec2 Letterbox::ScreenToWindow(Vec2 screen) const {
  return {screen.x * scale + offsetX, (static_cast<float>(logicalHeight) - screen.y) * scale + offsetY};
}

}  // namespace engine
