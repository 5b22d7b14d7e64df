// The pointer through the interface: what is hit, what clicks, and what the rest of the frame is told.
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_handlers.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Vec2;
using ui_test::Screen;
using ui_test::UiHarness;

namespace {

// Notes, in LateUpdate (where the cannon reads its input), what the interface told the frame.
class LateReader : public engine::Component {
 public:
  std::vector<bool> took;
  void LateUpdate() override { took.push_back(engine::Engine::Current().input().interfaceTookPointer()); }
};

// Any component can hear clicks, with the screen position (a link inside a text).
class ClickSpy : public engine::Component, public engine::PointerClickHandler {
 public:
  std::vector<Vec2> clicks;
  void OnPointerClick(const engine::PointerEventData& e) override { clicks.push_back(e.position); }
};

engine::Button& AddCountingButton(engine::SceneObject& o, int& counter) {
  auto& b = o.AddComponent<engine::Button>();
  b.AddListener([&counter] { ++counter; });
  return b;
}

}  // namespace

TEST(EventSystemTest, ThePointerHitsTheTopmostElementOfTheTopmostCanvasThatListens) {
  UiHarness h;
  auto& low = h.MakeCanvas("Low", 0);
  h.MakeBox(low.object(), "LowBox", {0, 0}, {400, 400});

  auto& high = h.MakeCanvas("High", 5);
  auto& highBox = h.MakeBox(high.object(), "HighBox", {100, 0}, {200, 200});
  h.MakeBox(highBox, "Badge", {0, 60}, {40, 40});           // a child covers its parent
  h.MakeBox(high.object(), "Cover", {100, 0}, {100, 100});  // a later sibling covers both
  auto& decor = h.MakeBox(high.object(), "Decor", {-150, 0}, {100, 100});
  decor.GetComponent<engine::Image>()->raycastTarget = false;
  auto& off = h.MakeBox(high.object(), "Off", {-150, 150}, {100, 100});
  off.GetComponent<engine::Image>()->SetEnabled(false);
  auto& hidden = h.MakeBox(high.object(), "Hidden", {-150, -150}, {100, 100});
  hidden.SetActive(false);
  h.MakeBox(high.object(), "UnderFront", {0, 300}, {100, 100});

  // A higher sorting layer beats any order on a lower one.
  auto& front = h.MakeCanvas("Front", -100, "Front");
  h.MakeBox(front.object(), "FrontBox", {0, 300}, {100, 100});

  // On top of everything, but not receiving input.
  auto& deaf = h.MakeCanvas("Deaf", 50, "Front");
  deaf.receivesInput = false;
  h.MakeBox(deaf.object(), "DeafBox", {0, 0}, {1920, 1080});

  struct Case {
    Vec2 at;               // from the screen's centre
    const char* expected;  // nullptr: nothing
  };
  const Case cases[] = {
      {{100, 0}, "Cover"},   {{160, 0}, "HighBox"},   {{100, 70}, "Badge"},     {{100, 45}, "Cover"},
      {{-150, 0}, "LowBox"}, {{-150, 150}, "LowBox"}, {{-150, -150}, "LowBox"}, {{0, 300}, "FrontBox"},
      {{300, 0}, nullptr},   {{-199, 199}, "LowBox"},
  };
  for (const Case& c : cases) {
    engine::SceneObject* hit = h.events().ElementAt(Screen(c.at.x, c.at.y));
    const std::string where = "at (" + std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + ")";
    if (!c.expected) {
      EXPECT_EQ(hit, nullptr) << where << " hit " << (hit ? hit->name() : "");
    } else {
      ASSERT_NE(hit, nullptr) << where;
      EXPECT_EQ(hit->name(), c.expected) << where;
    }
  }
}

TEST(EventSystemTest, APressTakenByTheInterfaceIsFlaggedForTheRestOfItsFrames) {
  UiHarness h;
  auto& canvas = h.MakeCanvas("Hud");
  auto& pause = h.MakeBox(canvas.object(), "Pause", {0, 0}, {100, 100});
  int clicks = 0;
  AddCountingButton(pause, clicks);
  auto& reader = h.world().CreateObject("Cannon").AddComponent<LateReader>();
  h.Step();

  // Press on the button, slide off it while holding, release off it.
  h.Down(Screen(0, 0));
  h.Step();
  h.Move(Screen(400, 0));
  h.Step();
  h.Up(Screen(400, 0));
  h.Step();
  h.Step();
  EXPECT_EQ(reader.took, (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(clicks, 0) << "released off the button";

  // A press in the world is the world's, down to its release.
  reader.took.clear();
  h.Down(Screen(400, 0));
  h.Step();
  h.Up(Screen(400, 0));
  h.Step();
  EXPECT_EQ(reader.took, (std::vector<bool>{false, false}));
  EXPECT_FALSE(h.events().pointerOverInterface());
}

TEST(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameElement) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, Vec2>> feed;  // 'd'own, 'm'ove, 'u'p, then a frame; 'D'+'U': both in one frame
    int clicksA, clicksB;
  };
  const Vec2 a{-100, 0}, b{100, 0}, away{0, 400};
  const Case cases[] = {
      {"press and release on A", {{'d', a}, {'u', a}}, 1, 0},
      {"a scripted click: both in one frame", {{'D', a}, {'U', a}}, 1, 0},
      {"press on A, release on B", {{'d', a}, {'u', b}}, 0, 0},
      {"press on A, release away", {{'d', a}, {'u', away}}, 0, 0},
      {"press away, release on A", {{'d', away}, {'u', a}}, 0, 0},
      {"press on A, wander over B and back", {{'d', a}, {'m', b}, {'m', a}, {'u', a}}, 1, 0},
  };
  for (const Case& c : cases) {
    UiHarness h;
    auto& canvas = h.MakeCanvas("Menu");
    int clicksA = 0, clicksB = 0;
    AddCountingButton(h.MakeBox(canvas.object(), "A", a, {150, 150}), clicksA);
    AddCountingButton(h.MakeBox(canvas.object(), "B", b, {150, 150}), clicksB);
    h.Step();
    for (const auto& [kind, at] : c.feed) {
      const Vec2 p = Screen(at.x, at.y);
      if (kind == 'd' || kind == 'D') h.Down(p);
      if (kind == 'm') h.Move(p);
      if (kind == 'u' || kind == 'U') h.Up(p);
      if (kind != 'D') h.Step();
    }
    EXPECT_EQ(clicksA, c.clicksA) << c.name;
    EXPECT_EQ(clicksB, c.clicksB) << c.name;
  }
}

TEST(EventSystemTest, AButtonThatCannotBeUsedStillTakesThePressButDoesNothing) {
  UiHarness h;
  auto& canvas = h.MakeCanvas("Menu");
  auto& lockedObject = h.MakeBox(canvas.object(), "Locked", {0, 0}, {200, 200});
  int clicks = 0;
  auto& locked = AddCountingButton(lockedObject, clicks);
  locked.interactable = false;
  auto& offObject = h.MakeBox(canvas.object(), "Off", {400, 0}, {200, 200});
  AddCountingButton(offObject, clicks).SetEnabled(false);
  auto& reader = h.world().CreateObject("Cannon").AddComponent<LateReader>();
  h.Step();
  EXPECT_EQ(lockedObject.GetComponent<engine::Image>()->drawColor(), locked.disabledColor) << "disabled tint";

  for (Vec2 at : {Vec2{0, 0}, Vec2{400, 0}}) {
    h.Down(Screen(at.x, at.y));
    h.Up(Screen(at.x, at.y));
    h.Step();
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(reader.took, (std::vector<bool>{false, true, true}));

  // Interactable again: the press shows the pressed tint while held, and clicks.
  locked.interactable = true;
  h.Down(Screen(0, 0));
  h.Step();
  EXPECT_EQ(lockedObject.GetComponent<engine::Image>()->drawColor(), locked.pressedColor);
  h.Up(Screen(0, 0));
  h.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(lockedObject.GetComponent<engine::Image>()->drawColor(), locked.normalColor);
}

TEST(EventSystemTest, ClickHandlersAboveTheHitElementHearTheClickWithItsScreenPosition) {
  UiHarness h;
  auto& canvas = h.MakeCanvas("Consent");
  auto& text = h.MakeBox(canvas.object(), "ConsentText", {0, 0}, {800, 400});
  auto& spy = text.AddComponent<ClickSpy>();
  // A decoration inside the text block: the press lands on it and goes up to the text's handler.
  h.MakeBox(text, "Icon", {300, 150}, {50, 50});
  h.Step();
  h.Down(Screen(310, 140));
  h.Up(Screen(310, 140));
  h.Step();
  ASSERT_EQ(spy.clicks.size(), 1u);
  EXPECT_EQ(spy.clicks[0], Screen(310, 140));
}

TEST(EventSystemTest, AScriptCanClickANamedButtonOfASceneFile) {
  UiHarness h;
  ASSERT_TRUE(h.engine().scenes().LoadNow("menu"));
  h.Step();
  // OkButton: 300x120, anchored to the bottom-right corner, 40 units in.
  const auto centre = h.events().ScreenCenterOf("OkButton");
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, 1920 - 40 - 150, 1e-3f);
  EXPECT_NEAR(centre->y, 40 + 60, 1e-3f);
  EXPECT_FALSE(h.events().ScreenCenterOf("NoSuchButton").has_value());

  // The press lands on the button's label and goes up to the button, whose authored call runs.
  h.Down(*centre);
  h.Up(*centre);
  h.Step();
  auto* tally = h.world().Find("Menu")->GetComponent<ui_test::Tally>();
  ASSERT_NE(tally, nullptr);
  EXPECT_EQ(tally->count, 1);
}

TEST(EventSystemTest, AHandlerThatDestroysItsOwnPanelDuringTheClickIsSafe) {
  UiHarness h;
  auto& canvas = h.MakeCanvas("Panel");
  auto& close = h.MakeBox(canvas.object(), "Close", {0, 0}, {100, 100});
  int after = 0;
  auto& button = close.AddComponent<engine::Button>();
  button.AddListener([&] { h.engine().Destroy(&canvas.object()); });
  button.AddListener([&] { ++after; });
  h.Step();
  h.Down(Screen(0, 0));
  h.Up(Screen(0, 0));
  h.Step();
  EXPECT_EQ(after, 1) << "the other handlers still run";
  EXPECT_EQ(h.world().Find("Panel"), nullptr);
  h.Down(Screen(0, 0));
  h.Up(Screen(0, 0));
  h.Step();
  EXPECT_EQ(after, 1);
}
