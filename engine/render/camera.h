#pragma once
// The game camera and the arithmetic of what it sees.
//
// The camera is orthographic: orthographicSize is half the visible height in world units, the width follows from the
// screen's aspect, and its object's position (x, y) is the centre of the view; its rotation and scale are ignored.
// It maps onto the logical screen, the run's ApplicationInfo screen size (1920x1080 unless --size), whose pixels
// have their origin at the bottom-left corner with y up, as touch positions do. A window of any other size shows
// that screen letterboxed (Letterbox below); nothing but the window backend ever sees window pixels.
//
// One camera draws a frame: the one on an active object tagged "MainCamera", else the first active camera found.
// Never cache a CameraView across frames: the camera moves and zooms (tweens, level set-up).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class World;

// A camera's view as plain numbers: what every conversion needs, testable without an engine.
struct CameraView {
  Vec2 position;                  // world point at the centre of the screen
  float orthographicSize = 5.0f;  // half the visible height, world units
  int screenWidth = 1920, screenHeight = 1080;

  float pixelsPerUnit() const;  // screen pixels per world unit
  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 WorldToViewport(Vec2 world) const;  // 0..1 across the screen, (0, 0) at the bottom-left
  Vec2 ViewportToWorld(Vec2 viewport) const;
  // World units onto the drawing target's pixels (origin top-left, y down).
  Affine2 WorldToTarget() const;
};

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor = Color::FromBytes(0, 0, 0);  // what the frame is cleared to

  // The view on the running engine's screen (ApplicationInfo's size).
  CameraView view() const;
  Vec2 ScreenToWorld(Vec2 screen) const { return view().ScreenToWorld(screen); }
  Vec2 WorldToScreen(Vec2 world) const { return view().WorldToScreen(world); }
  Vec2 WorldToViewport(Vec2 world) const { return view().WorldToViewport(world); }
  Vec2 ViewportToWorld(Vec2 viewport) const { return view().ViewportToWorld(viewport); }
  int screenWidth() const;
  int screenHeight() const;

  // The camera a frame is drawn with (see above), or nullptr when no active camera exists.
  static Camera* Main(const World& world);
};

// How the logical screen sits in a window: scaled uniformly to fit, centred, bars on the two other sides.
struct Letterbox {
  float scale = 1;                 // window pixels per logical pixel
  float offsetX = 0, offsetY = 0;  // the screen's top-left corner in the window (window pixels, y down)
  int logicalWidth = 1920, logicalHeight = 1080;

  static Letterbox Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);
  // A window pixel (origin top-left, y down) as a logical screen point (origin bottom-left, y up); points on the
  // bars map outside 0..size.
  Vec2 WindowToScreen(Vec2 window) const;
  Vec2 ScreenToWindow(Vec2 screen) const;
};

}  // namespace engine
