// What canvases hand the renderer: their quads, in hierarchy order, keyed so that they interleave with sprites;
// nested canvases that are sorted apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::DrawSpace;
using engine::Vec2;
using ui_test::ExpectNear;
using ui_test::UiHarness;

namespace {

std::shared_ptr<const engine::Sprite> SolidSprite(const std::string& name, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  return engine::Sprite::Create(engine::Texture::FromPixels(name, w, h, px));
}

engine::SpriteRenderer& MakeSprite(UiHarness& h, const std::string& name, const std::string& layer, int order) {
  auto& o = h.world().CreateObject(name);
  auto& s = o.AddComponent<engine::SpriteRenderer>();
  s.SetSprite(SolidSprite(name, 10, 10));
  s.SetSortingLayerName(layer);
  s.SetSortingOrder(order);
  return s;
}

}  // namespace

TEST(UiDrawTest, CanvasQuadsReachTheDrawListInHierarchyOrderBetweenTheSpritesOfOtherLayers) {
  UiHarness h;
  // Added after the interface: the interface finds the renderer on its first frame.
  engine::Renderer& renderer = engine::AddHeadlessRenderer(h.engine());
  auto& camObject = h.world().CreateObject("Camera");
  camObject.SetTag("MainCamera");
  camObject.AddComponent<engine::Camera>().orthographicSize = 5.4f;  // 100 screen pixels per world unit

  MakeSprite(h, "Behind", "Back", 100);
  MakeSprite(h, "InFront", "Front", -100);
  auto& canvas = h.MakeCanvas("Menu", 0, "UI");
  auto& backdrop = h.MakeElement(canvas.object(), "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  backdrop.GetComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
  auto& button = h.MakeBox(canvas.object(), "Button", {200, 100}, {300, 100});
  button.GetComponent<engine::Image>()->SetSprite(SolidSprite("button", 30, 10));
  auto& labelObject = h.MakeElement(button, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
  auto& label = labelObject.AddComponent<engine::Text>();
  label.text = "OK";
  label.alignment = engine::TextAnchor::MiddleCenter;
  // Not drawn: an inactive element, a disabled image, a fully transparent one.
  h.MakeBox(canvas.object(), "Hidden", {0, 0}, {10, 10}).SetActive(false);
  h.MakeBox(canvas.object(), "Disabled", {0, 0}, {10, 10}).GetComponent<engine::Image>()->SetEnabled(false);
  h.MakeBox(canvas.object(), "Clear", {0, 0}, {10, 10}).GetComponent<engine::Image>()->SetAlpha(0);
  // The same layer, a higher order: after the whole first canvas.
  auto& popup = h.MakeCanvas("Popup", 1, "UI");
  h.MakeBox(popup.object(), "PopupBox", {0, 0}, {100, 100});

  h.Step();
  const auto& items = renderer.drawList().items();
  ASSERT_EQ(items.size(), 6u);
  const int ui = 2;  // Default, Back, UI, Front
  struct Expected {
    int layer, order, subOrder;
    bool textured;
  };
  const Expected expected[] = {{1, 100, 0, true}, {ui, 0, 0, false}, {ui, 0, 1, true},
                               {ui, 0, 2, true},  {ui, 1, 0, false}, {3, -100, 0, true}};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].key.sortingLayer, expected[i].layer) << i;
    EXPECT_EQ(items[i].key.sortingOrder, expected[i].order) << i;
    if (expected[i].layer == ui) {
      EXPECT_EQ(items[i].key.subOrder, expected[i].subOrder) << i;
    }
    EXPECT_EQ(items[i].quad.texture != nullptr, expected[i].textured) << i;
    EXPECT_EQ(items[i].quad.space, DrawSpace::World) << i;
  }
  // The backdrop covers the camera's view; the button its rectangle, in world units; the label's texture is its text.
  ExpectNear(items[1].quad.toWorld.Apply({0, 0}), {-9.6f, -5.4f}, "backdrop bottom-left");
  ExpectNear(items[1].quad.toWorld.Apply({1, 1}), {9.6f, 5.4f}, "backdrop top-right");
  EXPECT_FLOAT_EQ(items[1].quad.color.a, 0.5f);
  ExpectNear(items[2].quad.toWorld.Apply({0, 0}), {0.5f, 0.5f}, "button bottom-left");
  ExpectNear(items[2].quad.toWorld.Apply({1, 1}), {3.5f, 1.5f}, "button top-right");
  EXPECT_EQ(items[3].quad.texture->name(), "text:Label");
  const Vec2 labelCentre = items[3].quad.toWorld.Apply({0.5f, 0.5f});
  EXPECT_NEAR(labelCentre.x, 2.0f, 0.1f) << "centred text sits in the button's middle";

  // Drawn again, the label is not rendered again.
  h.Step(3);
  EXPECT_EQ(label.renderCount(), 1);
}

TEST(UiDrawTest, WithoutACameraACanvasIsDrawnStraightOntoTheScreen) {
  UiHarness h(ui_test::Options(1280, 720));
  engine::Renderer& renderer = engine::AddHeadlessRenderer(h.engine());
  auto& canvas = h.MakeCanvas("Overlay");
  h.MakeElement(canvas.object(), "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {192, 108});
  h.Step();
  const auto& items = renderer.drawList().items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].quad.space, DrawSpace::Screen);
  // A 1920x1080 reference on a 1280x720 screen: the corner box is 128x72 pixels at the top-right.
  ExpectNear(items[0].quad.toWorld.Apply({0, 0}), {1152, 648}, "bottom-left");
  ExpectNear(items[0].quad.toWorld.Apply({1, 1}), {1280, 720}, "top-right");
}

TEST(UiDrawTest, ANestedCanvasThatOverridesTheSortingIsDrawnAndPressedAsAGroupOfItsOwn) {
  UiHarness h;
  engine::Renderer& renderer = engine::AddHeadlessRenderer(h.engine());
  auto& camObject = h.world().CreateObject("Camera");
  camObject.SetTag("MainCamera");
  camObject.AddComponent<engine::Camera>().orthographicSize = 5.4f;  // 100 screen pixels per world unit

  // A panel on UI, a sprite thrown over it on Front, and the panel's buttons above that sprite.
  auto& panel = h.MakeCanvas("Panel", 0, "UI");
  auto& frame = h.MakeBox(panel.object(), "Frame", {100, 0}, {800, 600});
  auto& buttons = h.MakeBox(frame, "Buttons", {0, -200}, {600, 150});
  buttons.GetComponent<engine::Image>()->SetEnabled(false);
  auto& group = buttons.AddComponent<engine::Canvas>();
  group.SetSortingLayerName("Front");
  group.sortingOrder = 5;
  group.overrideSorting = true;
  int clicks = 0;
  h.MakeBox(buttons, "Ok", {0, 0}, {200, 100}).AddComponent<engine::Button>().AddListener([&] { ++clicks; });
  auto& bone = MakeSprite(h, "Bone", "Front", 1);
  bone.transform().SetPosition({1, -2, 0});
  h.MakeBox(frame, "Caption", {0, 250}, {300, 50});

  h.Step();
  const auto& items = renderer.drawList().items();
  ASSERT_EQ(items.size(), 4u);
  const int ui = 2, front = 3;
  struct Expected {
    int layer, order;
    Vec2 centre;  // world
  };
  // The frame and its caption stay together on the panel's key; the button follows the frame, below the bone.
  const Expected expected[] = {{ui, 0, {1, 0}}, {ui, 0, {1, 2.5f}}, {front, 1, {1, -2}}, {front, 5, {1, -2}}};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].key.sortingLayer, expected[i].layer) << i;
    EXPECT_EQ(items[i].key.sortingOrder, expected[i].order) << i;
    ExpectNear(items[i].quad.toWorld.Apply({0.5f, 0.5f}), expected[i].centre, "item " + std::to_string(i));
  }

  // The button is pressed where it is drawn, and moves with the panel.
  frame.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-100, 0});
  h.Down(ui_test::Screen(-100, -200));
  h.Up(ui_test::Screen(-100, -200));
  h.Step();
  EXPECT_EQ(clicks, 1);
  ExpectNear(renderer.drawList().items().back().quad.toWorld.Apply({0.5f, 0.5f}), {-1, -2}, "the moved button");
}
