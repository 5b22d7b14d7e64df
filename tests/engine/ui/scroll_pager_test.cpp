// The paging scroll view: drags snap to whole pages, swipes turn one page, GoToPage glides and clamps.
#include "engine/ui/scroll_pager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::ScrollPager;
using engine::Vec2;
using ui_test::Screen;
using ui_test::UiHarness;

namespace {

// A 1000-unit-wide viewport in the middle of the screen, with three pages on its content; a button on page 0.
struct Pager {
  explicit Pager(UiHarness& harness) : h(harness) {
    auto& canvas = h.MakeCanvas("Selector");
    auto& viewport = h.MakeBox(canvas.object(), "Viewport", {0, 0}, {1000, 600});
    auto& content = h.MakeElement(viewport, "Content", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3000, 0}, false);
    for (int i = 0; i < 3; ++i) {
      h.MakeElement(content, "Page" + std::to_string(i), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0}, false);
    }
    auto& button = h.MakeBox(*content.child(0), "Level1", {0, 0}, {200, 200});
    button.AddComponent<engine::Button>().AddListener([this] { ++clicks; });
    pager = &viewport.AddComponent<ScrollPager>();
    pager->content = content.GetComponent<engine::RectTransform>();
    pager->layoutPages = true;
    pager->AddPageChangedListener([this](int page) { changes.push_back(page); });
    contentRect = content.GetComponent<engine::RectTransform>();
  }

  float contentX() const { return contentRect->anchoredPosition().x; }
  void Drag(float dx) {
    h.Down(Screen(0, 0));
    h.Step();
    h.Move(Screen(dx / 2, 0));
    h.Step();
    h.Move(Screen(dx, 0));
    h.Step();
    h.Up(Screen(dx, 0));
    h.Step();
  }
  void Settle() { h.Step(120); }

  UiHarness& h;
  ScrollPager* pager = nullptr;
  engine::RectTransform* contentRect = nullptr;
  int clicks = 0;
  std::vector<int> changes;
};

}  // namespace

TEST(ScrollPagerTest, ADragFollowsThePointerAndTheReleaseSnapsToAPage) {
  struct Case {
    const char* name;
    int from;
    float drag;  // screen pixels (one canvas unit each here), negative to the left
    int to;
  };
  const Case cases[] = {
      {"past half a page goes on", 0, -620, 1},
      {"a small nudge comes back", 1, -60, 1},
      {"a swipe past the threshold turns one page", 1, -150, 2},
      {"a swipe the other way", 1, 150, 0},
      {"the last page is the end", 2, -700, 2},
      {"a long drag lands on the nearest page", 0, -1900, 2},
  };
  for (const Case& c : cases) {
    UiHarness h;
    Pager p(h);
    p.pager->startingPage = c.from;
    p.pager->Init(3);
    h.Step();
    EXPECT_FLOAT_EQ(p.contentX(), -1000.0f * static_cast<float>(c.from)) << c.name;

    h.Down(Screen(0, 0));
    h.Step();
    h.Move(Screen(c.drag, 0));
    h.Step();
    // Inside the pages the content is exactly under the finger; past the ends it lags behind.
    const float underFinger = -1000.0f * static_cast<float>(c.from) + c.drag;
    if (underFinger <= 0 && underFinger >= -2000) {
      EXPECT_NEAR(p.contentX(), underFinger, 1e-2f) << c.name;
    } else if (underFinger < -2000) {
      EXPECT_GT(p.contentX(), underFinger) << c.name;
    }
    h.Up(Screen(c.drag, 0));
    h.Step();
    EXPECT_EQ(p.pager->currentPage(), c.to) << c.name;
    p.Settle();
    EXPECT_FALSE(p.pager->isGliding()) << c.name;
    EXPECT_FLOAT_EQ(p.contentX(), -1000.0f * static_cast<float>(c.to)) << c.name;
    EXPECT_EQ(p.clicks, 0) << c.name << ": a drag never clicks what it started on";
  }
}

TEST(ScrollPagerTest, GoToPageGlidesInRealTimeClampsAndTellsTheListeners) {
  UiHarness h;
  Pager p(h);
  p.pager->Init(3);
  h.Step();

  p.pager->GoToPage(7);
  EXPECT_EQ(p.pager->currentPage(), 2) << "clamped to the last page";
  EXPECT_EQ(p.changes, (std::vector<int>{2}));
  EXPECT_TRUE(p.pager->isGliding());
  h.engine().time().timeScale = 0;  // the glide runs on real time: a paused menu still moves
  h.Step();
  const float first = p.contentX();
  EXPECT_LT(first, -1.0f);
  EXPECT_GT(first, -1000.0f) << "a glide, not a jump";
  ASSERT_TRUE(h.StepUntil([&] { return !p.pager->isGliding(); }, 120));
  EXPECT_FLOAT_EQ(p.contentX(), -2000);

  // Already there: no glide, no news.
  p.pager->GoToPage(2);
  EXPECT_FALSE(p.pager->isGliding());
  EXPECT_EQ(p.changes, (std::vector<int>{2}));
}

TEST(ScrollPagerTest, WhileSelfMovingThePointerCannotDragAndTheNextGlideClearsIt) {
  UiHarness h;
  Pager p(h);
  p.pager->Init(3);
  h.Step();
  p.pager->selfMoving = true;
  p.Drag(-700);
  EXPECT_EQ(p.pager->currentPage(), 0);
  EXPECT_FLOAT_EQ(p.contentX(), 0) << "the drag was ignored";

  p.pager->GoToPage(p.pager->currentPage() + 1);
  EXPECT_TRUE(p.pager->selfMoving) << "still set while it glides";
  p.Settle();
  EXPECT_EQ(p.pager->currentPage(), 1);
  EXPECT_FALSE(p.pager->selfMoving);
  p.Drag(-700);
  EXPECT_EQ(p.pager->currentPage(), 2) << "the pointer has it back";
}

TEST(ScrollPagerTest, ATapOnAButtonOfAPageStillClicksIt) {
  UiHarness h;
  Pager p(h);
  p.pager->Init(3);
  h.Step();
  // Level1 sits at the middle of page 0, which is the viewport's middle: a small wobble is not a drag.
  h.Down(Screen(0, 0));
  h.Step();
  h.Move(Screen(4, 3));
  h.Step();
  h.Up(Screen(4, 3));
  h.Step();
  EXPECT_EQ(p.clicks, 1);
  EXPECT_FLOAT_EQ(p.contentX(), 0);
}
