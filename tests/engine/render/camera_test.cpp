// The camera's arithmetic (screen, world and viewport points, the window letterbox), which camera draws the frame,
// and pointer positions fed in one space being known in the other through it.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/render/shot_scene.h"

namespace render_test {
namespace {

using engine::Vec2;

// Compares each axis on its own, so a miss in both x and y gives two failures, and neither stops
// the test.
void ExpectNear(Vec2 got, Vec2 expected, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, expected.x, tolerance) << what;
  EXPECT_NEAR(got.y, expected.y, tolerance) << what;
}

TEST(CameraTest, ScreenWorldAndViewportPointsMapBothWays) {
  // The expected world points are worked by hand from the size, which is half the visible height
  // in world units. Pixels per unit are height / (2 * size), so 1080 / 10 = 108, and the right
  // edge lies 960 / 108 = 8.89 units from the camera.
  struct Case {
    const char* what;
    engine::CameraView view;
    Vec2 screen, world;
  } cases[] = {
      {"centre of a 16:9 screen", {{0, 0}, 4.61f, 1920, 1080}, {960, 540}, {0, 0}},
      {"top-right corner, size 5: 108 px per unit", {{0, 0}, 5, 1920, 1080}, {1920, 1080}, {960.0f / 108, 5}},
      {"bottom-left corner, camera moved", {{3, -1}, 5, 1920, 1080}, {0, 0}, {3 - 960.0f / 108, -6}},
      {"a 4:3 screen", {{0, 0}, 6.15f, 1024, 768}, {1024, 384}, {6.15f * 1024 / 768, 0}},
  };
  for (const Case& c : cases) {
    ExpectNear(c.view.ScreenToWorld(c.screen), c.world, c.what);
    // The tolerance is looser because the result is in pixels: a rounding error in world units
    // grows about 108 times on the way at size 5.
    ExpectNear(c.view.WorldToScreen(c.world), c.screen, c.what, 1e-2f);
    const Vec2 viewport = c.view.WorldToViewport(c.world);
    // A viewport point is the screen point as a fraction of the screen, so (960, 540) of 1920x1080
    // becomes (0.5, 0.5).
    ExpectNear(
        viewport,
        {c.screen.x / static_cast<float>(c.view.screenWidth), c.screen.y / static_cast<float>(c.view.screenHeight)},
        c.what);
    ExpectNear(c.view.ViewportToWorld(viewport), c.world, c.what);
  }
  // The drawing target has y down: the world's top edge is row 0.
  const engine::CameraView view{{0, 0}, 5, 1920, 1080};
  ExpectNear(view.WorldToTarget().Apply({0, 5}), {960, 0}, "target");
  ExpectNear(view.WorldToTarget().Apply({-960.0f / 108, -5}), {0, 1080}, "target");
}

TEST(CameraTest, LetterboxFitsTheLogicalScreenIntoAnyWindow) {
  // The scale is window pixels per screen pixel, the smaller of the two side ratios, and the space
  // left over is split evenly. For 1000x1000 that is 1000 / 1920, giving a picture 562.5 high with
  // bars of 218.75.
  struct Case {
    const char* what;
    int windowW, windowH;
    float scale, offsetX, offsetY;
  } cases[] = {
      {"same aspect, smaller", 1280, 720, 2.0f / 3.0f, 0, 0},
      {"square window: bars above and below", 1000, 1000, 1000.0f / 1920, 0, (1000 - 1080 * 1000.0f / 1920) / 2},
      {"ultra-wide: bars at the sides", 2560, 1080, 1, 320, 0},
  };
  for (const Case& c : cases) {
    const auto box = engine::Letterbox::Fit(c.windowW, c.windowH, 1920, 1080);
    EXPECT_NEAR(box.scale, c.scale, 1e-5f) << c.what;
    EXPECT_NEAR(box.offsetX, c.offsetX, 1e-3f) << c.what;
    EXPECT_NEAR(box.offsetY, c.offsetY, 1e-3f) << c.what;
    // The window's picture corners are the screen's: top-left of the window picture is the screen's top-left.
    ExpectNear(box.WindowToScreen({c.offsetX, c.offsetY}), {0, 1080}, c.what);
    // Window y runs down and screen y runs up, so the picture's bottom-right corner must come out
    // with y 0.
    ExpectNear(box.WindowToScreen({c.windowW - c.offsetX, c.windowH - c.offsetY}), {1920, 0}, c.what, 1e-2f);
    // In the square window (10, 20) lies on the top bar, and in the ultra-wide one on the left
    // bar, so the round trip also fails if points outside the picture are clamped.
    ExpectNear(box.ScreenToWindow(box.WindowToScreen({10, 20})), {10, 20}, c.what, 1e-3f);
  }
  // Here y = 1080 + (218.75 - 5) * 1.92, about 1490, which only an unclamped mapping gives.
  const auto bars = engine::Letterbox::Fit(1000, 1000, 1920, 1080);
  EXPECT_GT(bars.WindowToScreen({500, 5}).y, 1080.0f) << "a point on the top bar is above the screen";
}

TEST(CameraTest, TheTaggedCameraDrawsElseTheFirstWorkingOne) {
  RenderHarness h;
  auto& w = h.engine().world();
  // A world without a camera gives null, so callers have to cope with having nothing to draw
  // through.
  EXPECT_EQ(engine::Camera::Main(w), nullptr);
  auto& first = w.CreateObject("first").AddComponent<engine::Camera>();
  auto& taggedObject = w.CreateObject("tagged");
  auto& tagged = taggedObject.AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(w), &first) << "nothing tagged: the first camera";
  // The tag is set after the component was added, so the choice must follow the object's present
  // tag.
  taggedObject.SetTag("MainCamera");
  EXPECT_EQ(engine::Camera::Main(w), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(w), &first) << "a disabled tagged camera does not draw";
  // One camera is now ruled out by its own switch and the other by its object's, and there is no
  // falling back to either.
  first.object().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(w), nullptr);
}

TEST(CameraTest, PointerPositionsAreKnownInScreenAndWorldThroughTheGameCamera) {
  RenderHarness h;
  auto& e = h.engine();
  auto& cameraObject = e.world().CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 5;
  auto& in = e.input();

  // The side passed as nullopt is the one to be worked out through the camera.
  in.PointerDown(Vec2{1920, 540}, std::nullopt);  // right edge, middle height
  h.harness.Step();
  ASSERT_TRUE(in.pointerWorld());
  ExpectNear(*in.pointerWorld(), {960.0f / 108, 0}, "screen-fed press");

  // No pointer event comes with the move: the kept screen point has to be turned into a new world
  // point in the next step.
  cameraObject.transform().SetPosition({2, 1, -10});
  h.harness.Step();
  ExpectNear(*in.pointerWorld(), {2 + 960.0f / 108, 1}, "a resting finger over a moved camera");
  ExpectNear(*in.pointerScreen(), {1920, 540}, "the screen point stays");

  // (2, 1) is where the camera now stands, so the screen point must be the middle.
  in.PointerMove(std::nullopt, Vec2{2, 1});  // a script in world units
  h.harness.Step();
  ExpectNear(*in.pointerScreen(), {960, 540}, "world-fed move");

  // Through this camera screen (0, 0) would be about (-6.89, -4) in the world, so (-50, -50) can
  // only be the value passed in.
  in.PointerUp(Vec2{0, 0}, Vec2{-50, -50});  // both given: both kept as given
  h.harness.Step();
  ExpectNear(*in.pointerWorld(), {-50, -50}, "both given");
}

}  // namespace
}  // namespace render_test
