// A row of buttons stays centred whichever of them are shown, and a press lands on the button where it is drawn.
#include "engine/ui/row_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"

#include <vector>

#include "tests/engine/ui/ui_fixture.h"

using ui_test::Screen;
using ui_test::UiHarness;

TEST(RowLayoutTest, TheShownChildrenAreCentredSideBySideAndAHiddenOneTakesNoRoom) {
  UiHarness h;
  auto& canvas = h.MakeCanvas("Canvas");
  // The row's own box is off centre: the row centres on it, not on the canvas.
  auto& rowObject = h.MakeBox(canvas.object(), "Row", {100, -200}, {1600, 200});
  rowObject.AddComponent<engine::RowLayout>().spacing = 20;
  // Left-pivoted middle child: what lines up is the rectangles, wherever their pivots are.
  auto& a = h.MakeBox(rowObject, "A", {-700, 10}, {100, 80});
  auto& b = h.MakeElement(rowObject, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, -10}, {200, 80});
  auto& c = h.MakeBox(rowObject, "C", {700, 0}, {100, 80});
  const auto left = [](engine::SceneObject& o) {
    const auto* r = o.GetComponent<engine::RectTransform>();
    return r->transform().localPosition().x + r->rect().x;
  };
  struct Case {
    bool aShown, bShown, cShown;
    std::vector<float> lefts;  // of the shown children, in the row's local space
  };
  const Case cases[] = {
      {true, true, true, {-220, -100, 120}},  // 100 + 20 + 200 + 20 + 100 = 440 wide
      {true, false, true, {-110, 10}},        // 220 wide
      {false, true, false, {-100}},
      {true, true, true, {-220, -100, 120}},  // shown again: back in place
  };
  for (const Case& k : cases) {
    a.SetActive(k.aShown);
    b.SetActive(k.bShown);
    c.SetActive(k.cShown);
    h.Step();
    std::vector<float> lefts;
    for (engine::SceneObject* o : {&a, &b, &c}) {
      if (o->activeSelf()) lefts.push_back(left(*o));
    }
    ASSERT_EQ(lefts.size(), k.lefts.size());
    for (size_t i = 0; i < lefts.size(); ++i)
      EXPECT_NEAR(lefts[i], k.lefts[i], 1e-3f) << "child " << i;
  }
  // Each keeps its own height in the row.
  EXPECT_NEAR(a.GetComponent<engine::RectTransform>()->anchoredPosition().y, 10, 1e-3f);
  EXPECT_NEAR(b.GetComponent<engine::RectTransform>()->anchoredPosition().y, -10, 1e-3f);

  // The press goes where the layout put the button, in the frame it was moved: C alone sits on the row's centre.
  int clicks = 0;
  c.AddComponent<engine::Button>().AddListener([&] { ++clicks; });
  a.SetActive(false);
  b.SetActive(false);
  h.Down(Screen(100, -200));
  h.Up(Screen(100, -200));
  h.Step();
  EXPECT_EQ(clicks, 1);
}
