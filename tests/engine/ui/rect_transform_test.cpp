// Rect layout: where anchors, pivots, sizes and parents put an element, on the canvas and in the world.
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Vec2;
using ui_test::ExpectNear;
using ui_test::UiHarness;

// A 1920x1080 screen with no camera: the canvas root sits at the origin, one world unit per canvas unit, so world
// corners read as canvas coordinates around the screen's centre.
TEST(RectTransformTest, AnchorsPivotsAndSizesPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 bottomLeft, topRight;  // world corners
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50}, {100, 50}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {200, 100}, {-70, -70}, {130, 30}},
      {"top-right corner, pivot at its corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 50},
       {850, 480},
       {950, 530}},
      {"bottom-left corner, pivot in the middle",
       {0, 0},
       {0, 0},
       {0.5f, 0.5f},
       {50, 25},
       {100, 50},
       {-960, -540},
       {-860, -490}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -40}, {-910, -520}, {910, 520}},
      {"stretched across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {-960, 420}, {960, 540}},
      {"stretched, pivot off centre, moved", {0, 0}, {1, 0.5f}, {0, 0}, {10, 5}, {0, 0}, {-950, -535}, {970, 5}},
  };
  for (const Case& c : cases) {
    UiHarness h;
    auto& canvas = h.MakeCanvas("Canvas");
    auto& o = h.MakeElement(canvas.object(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    auto* r = o.GetComponent<engine::RectTransform>();
    const auto corners = r->GetWorldCorners();
    ExpectNear(corners[0], c.bottomLeft, c.name);
    ExpectNear(corners[2], c.topRight, c.name);
    ExpectNear(r->anchoredPosition(), c.position, std::string(c.name) + " anchoredPosition");
  }
}

TEST(RectTransformTest, AScaledAndRotatedParentCarriesItsChildrenAroundItsPivot) {
  UiHarness h;
  auto& canvas = h.MakeCanvas("Canvas");
  auto& panel = h.MakeBox(canvas.object(), "Panel", {100, 0}, {400, 200});
  panel.transform().SetLocalScale({2, 2, 1});
  // A child at the panel's right edge, middle.
  auto& child = h.MakeElement(panel, "Child", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  const auto* r = child.GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(r->width(), 20) << "rect sizes are local; the scale applies on top";
  auto corners = r->GetWorldCorners();
  ExpectNear(corners[0], {100 + 2 * 190, -20}, "scaled bottom-left");
  ExpectNear(corners[2], {100 + 2 * 210, 20}, "scaled top-right");

  panel.transform().SetLocalRotation(90);
  corners = r->GetWorldCorners();
  ExpectNear(child.transform().position().xy(), {100, 400}, "rotated centre");
}

TEST(RectTransformTest, ResizingTheParentKeepsTheAnchoredPositionAndMovingTheObjectChangesIt) {
  UiHarness h;
  auto& canvas = h.MakeCanvas("Canvas");
  auto& panel = h.MakeBox(canvas.object(), "Panel", {0, 0}, {400, 200});
  // Anchored to the panel's top-left corner, 10 units in.
  auto& item = h.MakeElement(panel, "Item", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50});
  auto* panelRect = panel.GetComponent<engine::RectTransform>();
  auto* itemRect = item.GetComponent<engine::RectTransform>();

  panelRect->sizeDelta = {600, 300};
  ExpectNear(itemRect->anchoredPosition(), {10, -10}, "after the resize");
  ExpectNear(item.transform().position().xy(), {-290, 140}, "follows the corner");

  // A tween or a world-position lerp moves the Transform: the anchored position reads the move.
  item.transform().SetPosition({-200, 100, 0});
  ExpectNear(itemRect->anchoredPosition(), {100, -50}, "after moving the object");
}

TEST(RectTransformTest, TheCanvasFillsTheCameraViewAndMatchesTheReferenceHeight) {
  // A 19.5:9 phone: the canvas stays 1080 high and gets wider.
  UiHarness h(ui_test::Options(2340, 1080));
  auto& camObject = h.world().CreateObject("Camera");
  camObject.SetTag("MainCamera");
  camObject.transform().SetLocalPosition({3, -1, -10});
  auto& camera = camObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 5;

  auto& canvas = h.MakeCanvas("Canvas");
  EXPECT_NEAR(canvas.size().x, 2340, 1e-2f);
  EXPECT_NEAR(canvas.size().y, 1080, 1e-2f);
  auto& full = h.MakeElement(canvas.object(), "Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  const auto corners = full.GetComponent<engine::RectTransform>()->GetWorldCorners();
  const float halfWidth = 5.0f * 2340.0f / 1080.0f;
  ExpectNear(corners[0], {3 - halfWidth, -6}, "bottom-left of the view");
  ExpectNear(corners[2], {3 + halfWidth, 4}, "top-right of the view");

  // The camera moves (a level's camera offset): the canvas follows on the next layout.
  camObject.transform().SetLocalPosition({-2, 0, -10});
  h.Step();
  ExpectNear(full.transform().position().xy(), {-2, 0}, "re-placed over the camera");
  // Screen and local points agree with the camera's own conversion.
  const auto* r = full.GetComponent<engine::RectTransform>();
  const Vec2 screen{100, 900};
  const auto local = r->ScreenToLocal(screen);
  ASSERT_TRUE(local.has_value());
  ExpectNear(full.transform().TransformPoint(*local), camera.ScreenToWorld(screen), "screen to world");
}
