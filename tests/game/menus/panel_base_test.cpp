// Panels on the booted game: the slide counted in real frames (so a panel moves with the game clock stopped),
// the buttons the panel switches together, the back key, removal after sliding out; and the plain message
// box.
#include "game/menus/panel_base.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/menus/message_box_controller.h"
#include "game/shell/init_game.h"
#include "tests/support/engine_harness.h"

using game::InitGame;
using testing_support::EngineHarness;

namespace {

// Counts the presses that reach the panel and does nothing else, so the panel stays in place and a
// test can go on pressing and reading the count.
class CountingPanel : public game::PanelBase {
 public:
  int backPresses = 0;
  void BackPuttonPressed() override { ++backPresses; }
};

// A booted game on its first screen, where a test builds its panels (objects made before the first scene
// change would go with the boot scene).
class PanelBaseTest : public ::testing::Test {
 protected:
  // The run starts without a named scene and is stepped until the first screen is active. A failed
  // ASSERT here also keeps the test body from running on a half-booted game.
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(harness_.engine(), {}, std::nullopt));
    ASSERT_TRUE(harness_.StepUntil([&] { return harness_.engine().scenes().activeSceneName() == "_GDPR"; }, 5));
    root_ = InitGame::Instance.get();
    ASSERT_NE(root_, nullptr);
  }

  engine::World& world() { return harness_.engine().world(); }

  // All these canvases share one sorting layer, so between two of them the sorting order decides
  // which is on top.
  engine::SceneObject& MakeCanvas(const std::string& name, int sortingOrder) {
    engine::SceneObject& o = world().CreateObject(name);
    o.AddComponent<engine::RectTransform>();
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.SetSortingLayerName("Popup");  // over the consent screen, as panels are over their screens
    canvas.sortingOrder = sortingOrder;
    return o;
  }

  engine::RectTransform& MakeRect(engine::SceneObject& parent, const std::string& name, engine::Vec2 size) {
    engine::SceneObject& o = world().CreateObject(name, &parent);
    auto& r = o.AddComponent<engine::RectTransform>();
    r.sizeDelta = size;
    return r;
  }

  engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at) {
    engine::RectTransform& r = MakeRect(parent, name, {160, 80});
    r.SetAnchoredPosition(at);
    r.object().AddComponent<engine::Image>();
    return r.object().AddComponent<engine::Button>();
  }

  // A canvas holding the panel's object; under it the part that slides (`height` high) and a back panel whose
  // Y scale stretches the slide.
  template <class P>
  P& MakePanel(engine::SceneObject& canvas, float height, float backScaleY) {
    // Only builds the parts. The flags and the button parents are set by the caller before the
    // panel is set up, either through InitPanel or on the panel's first frame.
    engine::SceneObject& panelObject = world().CreateObject("Panel", &canvas);
    panelObject.AddComponent<engine::RectTransform>();
    engine::RectTransform& move = MakeRect(panelObject, "Move", {800, height});
    engine::RectTransform& back = MakeRect(move.object(), "Back", {800, height});
    // Only Y is scaled, because the slide is vertical: a height of 250 with a scale of 3 gives a
    // slide distance of 750.
    back.transform().SetLocalScale({1, backScaleY, 1});
    P& panel = panelObject.AddComponent<P>();
    panel.parentForMove = &move;
    panel.backPanel = &back;
    return panel;
  }

  // Zero is the place in view; the slide distance is the place out of view above it. Needs a panel
  // that has a sliding part.
  static float Y(const game::PanelBase& panel) { return panel.parentForMove->anchoredPosition().y; }

  // The key event alone changes nothing a test can see; the frame after it is when the panel reads
  // it.
  void PressBack() {
    harness_.engine().input().KeyDown("Escape");
    harness_.Step();
  }

  EngineHarness harness_;
  // Borrowed from the running game, which owns it; valid for as long as the harness lives.
  InitGame* root_ = nullptr;
};

TEST_F(PanelBaseTest, SlidesInAndOutStepByStepWhileTheGameClockIsStopped) {
  // The pause menu drops with game time stopped: the slide must count real frames, not game seconds.
  root_->PauseGameFunc();
  // Confirms the clock really stands still, otherwise the slide below would also pass if it
  // counted game time.
  ASSERT_EQ(harness_.engine().time().timeScale, 0.0f);
  engine::SceneObject& canvas = MakeCanvas("Canvas", 0);
  auto& panel = MakePanel<CountingPanel>(canvas, 500, 2);  // slide distance 500 x 2
  // Set before InitPanel, which starts the drop itself when the flag is on. The action given there
  // is kept and runs at the end of each later slide too.
  panel.shouldDropDown = true;
  int arrivals = 0;
  panel.InitPanel([&] { ++arrivals; });
  ASSERT_FLOAT_EQ(panel.slideDistance(), 1000);
  EXPECT_FLOAT_EQ(Y(panel), 1000) << "a drop starts above, at the slide distance";

  harness_.Step();
  // 1000 less 30 % is 700; the next steps would give 490 and 343, so the way left shrinks by a
  // fixed factor and never reaches zero without a snap.
  EXPECT_FLOAT_EQ(Y(panel), 700) << "each step covers 30 % of the remaining way";
  // 1000 x 0.7^32 is still above 0.01 and 1000 x 0.7^33 below it: the 33rd step arrives.
  harness_.Step(31);
  EXPECT_GT(Y(panel), 0.01f);
  EXPECT_EQ(arrivals, 0);
  harness_.Step();
  EXPECT_EQ(Y(panel), 0.0f) << "snaps onto the target";
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(panel.sliding());

  // The way out has the same length and the same factor, so it takes 33 steps again: after 32 the
  // panel is still about 0.011 short.
  panel.MovePanel(false);
  EXPECT_EQ(Y(panel), 0.0f) << "a slide out starts in view";
  harness_.Step(32);
  EXPECT_LT(Y(panel), 1000.0f);
  EXPECT_EQ(arrivals, 1);
  harness_.Step();
  EXPECT_EQ(Y(panel), 1000.0f);
  EXPECT_EQ(arrivals, 2) << "the action runs after either slide";
  // Many idle frames after the arrival show that a finished slide does not report itself again.
  harness_.Step(60);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(PanelBaseTest, SlideDistanceAndTheDropComeFromTheSlidingPart) {
  struct Case {
    const char* name;
    bool withMove, withBack;
    float expectedDistance;
    bool slides;
  };
  // With a height of 250 and a scale of 3 the distances are 250 x 3 = 750, then 250 alone, then 0
  // when there is no part to move.
  const Case cases[] = {
      {"back panel stretches the slide", true, true, 750, true},
      {"no back panel: the part's own height", true, false, 250, true},
      {"nothing to slide: no drop", false, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& canvas = MakeCanvas("Canvas", 0);
    auto& panel = MakePanel<CountingPanel>(canvas, 250, 3);
    // The links are cut after building but before InitPanel, which is where the panel reads them.
    if (!c.withBack) panel.backPanel = nullptr;
    if (!c.withMove) panel.parentForMove = nullptr;
    panel.shouldDropDown = true;
    int arrivals = 0;
    panel.InitPanel([&] { ++arrivals; });
    EXPECT_FLOAT_EQ(panel.slideDistance(), c.expectedDistance);
    EXPECT_EQ(panel.sliding(), c.slides);
    // More than enough for the longest case: 750 x 0.7^32 is the first value under 0.01, so that
    // slide arrives on its 32nd step.
    harness_.Step(60);
    EXPECT_EQ(arrivals, c.slides ? 1 : 0);
    harness_.engine().Destroy(&canvas);
    harness_.Step();
  }
}

TEST_F(PanelBaseTest, ASecondSlideReplacesTheRunningOne) {
  engine::SceneObject& canvas = MakeCanvas("Canvas", 0);
  auto& panel = MakePanel<CountingPanel>(canvas, 1000, 1);
  panel.shouldDropDown = true;
  // Records where the panel stood at each arrival, not just how often it arrived, so a report from
  // the wrong end can be told apart.
  std::vector<float> arrivedAt;
  panel.InitPanel([&] { arrivedAt.push_back(Y(panel)); });
  // Five steps leave 1000 x 0.7^5, about 168, still to go, so the drop is truly under way when the
  // second slide begins.
  harness_.Step(5);
  panel.MovePanel(false);
  harness_.Step(120);
  // Two routines would both step the panel and both report an arrival (the first one at the wrong end).
  EXPECT_EQ(arrivedAt, std::vector<float>{1000.0f});
}

TEST_F(PanelBaseTest, RemovedAfterSlidingOutOnlyWhenFlagged) {
  struct Case {
    const char* name;
    bool flagged, down;
    bool removed;
  };
  // The middle row shows that the flag alone is not enough: a flagged panel that slides into view
  // must stay.
  const Case cases[] = {
      {"flagged, slid out", true, false, true},
      {"flagged, slid in", true, true, false},
      {"not flagged, slid out", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& canvas = MakeCanvas("Canvas", 0);
    auto& panel = MakePanel<CountingPanel>(canvas, 400, 1);
    panel.shouldBeDestroyedWhenDropUp = c.flagged;
    // Taken before the slide because this reference turns empty when the object goes, while the
    // plain panel reference would dangle. After the steps only this and the canvas are used.
    const engine::Ref<engine::SceneObject> panelObject = &panel.object();
    int arrivals = 0;
    panel.InitPanel([&] { ++arrivals; });
    panel.MovePanel(c.down);
    // A distance of 400 takes 30 steps to fall under 0.01, so 40 frames cover the slide and the
    // removal.
    harness_.Step(40);
    EXPECT_EQ(!panelObject, c.removed);
    EXPECT_EQ(arrivals, 1) << "the action runs also when the panel goes";
    EXPECT_EQ(canvas.childCount(), c.removed ? 0u : 1u) << "only the panel's own object goes";
    harness_.engine().Destroy(&canvas);
    harness_.Step();
  }
}

TEST_F(PanelBaseTest, SetUpCollectsTheButtonsUnderItsParentsAndSwitchesThemWithTheBackKey) {
  engine::SceneObject& canvas = MakeCanvas("Canvas", 0);
  auto& panel = MakePanel<CountingPanel>(canvas, 400, 1);
  // One row sits inside the sliding part and the other directly under the panel, so the buttons
  // must be found through the list of parents and not by their place in the panel.
  engine::SceneObject& row1 = MakeRect(panel.parentForMove->object(), "Row1", {800, 100}).object();
  engine::SceneObject& row2 = MakeRect(panel.object(), "Row2", {800, 100}).object();
  engine::Button& ok = MakeButton(row1, "Ok", {-200, 0});
  engine::Button& close = MakeButton(row2, "Close", {200, 0});
  MakeRect(row1, "Label", {100, 40});                                // a child without a button
  engine::Button& nested = MakeButton(ok.object(), "Icon", {0, 0});  // a grandchild: not a direct child
  engine::Button& outside = MakeButton(canvas, "Elsewhere", {0, 300});
  // The empty entry stands between the two rows on purpose: it has to be skipped without ending
  // the search, or Close would never be switched.
  panel.parentsWithButtns = {&row1, nullptr, &row2};
  panel.InitPanel();

  engine::Canvas* drawnOn = canvas.GetComponent<engine::Canvas>();
  // Checked first, since two empty references would compare equal and the next check would pass
  // without a camera.
  ASSERT_TRUE(InitGame::cameraGame);
  EXPECT_EQ(drawnOn->worldCamera.get(), InitGame::cameraGame.get()) << "the canvas draws with the game camera";

  PressBack();
  EXPECT_EQ(panel.backPresses, 1);

  panel.SetActiveButtons(false);
  EXPECT_FALSE(panel.buttonsActive());
  EXPECT_FALSE(ok.enabled());
  EXPECT_FALSE(close.enabled());
  // The nested button and the one elsewhere on the canvas keep their state: only direct children
  // of the listed parents are switched.
  EXPECT_TRUE(nested.enabled());
  EXPECT_TRUE(outside.enabled());
  PressBack();
  EXPECT_EQ(panel.backPresses, 1) << "the back key waits while the buttons are off";

  panel.SetActiveButtons(true);
  EXPECT_TRUE(ok.enabled());
  EXPECT_TRUE(close.enabled());
  // No new key event is sent in these frames, so neither the press made while the buttons were off
  // nor the key still being down may count now.
  harness_.Step(10);
  EXPECT_EQ(panel.backPresses, 1) << "only a key going down counts";
  PressBack();
  EXPECT_EQ(panel.backPresses, 2);
}

// A message box with a label and a close button wired as its template wires them.
struct Box {
  // The controller and the label are plain pointers that die with the box. After a close, test the
  // object reference first, as it is the one that turns empty.
  game::MessageBoxController* controller;
  engine::Text* label;
  engine::Ref<engine::SceneObject> object;
};

class MessageBoxTest : public PanelBaseTest {
 protected:
  // The caller names the close button, because clicks find their target by name and two boxes may
  // be open at once.
  Box MakeBox(engine::SceneObject& canvas, const std::string& closeName) {
    auto& box = MakePanel<game::MessageBoxController>(canvas, 600, 1);
    engine::SceneObject& buttons = MakeRect(box.parentForMove->object(), "Buttons", {800, 600}).object();
    engine::Button& close = MakeButton(buttons, closeName, {0, -200});
    engine::RectTransform& text = MakeRect(box.parentForMove->object(), "Message", {700, 300});
    box.messageText = &text.object().AddComponent<engine::Text>();
    box.parentsWithButtns = {&buttons};
    box.shouldDropDown = true;
    // Capturing by reference is sound here although the function returns: box refers to the
    // component in the world, not to a local, and the button lives under that same object.
    close.AddListener([&box] { box.CloseMessageBox(); });
    return {&box, box.messageText.get(), &box.object()};
  }

  void Click(const std::string& name) { harness_.ClickUi(name); }

  bool ClickPlaying() const { return root_->uiSoundsAS && root_->uiSoundsAS->isPlaying(); }
};

TEST_F(MessageBoxTest, ShowsItsTextAndTheCloseButtonRunsTheActionClicksAndRemovesIt) {
  engine::SceneObject& canvas = MakeCanvas("Canvas", 0);
  Box box = MakeBox(canvas, "CloseButton");
  int closed = 0;
  box.controller->actionByClose = [&] { ++closed; };
  box.controller->SetText("Stuck? Try again!");
  EXPECT_EQ(box.label->text, "Stuck? Try again!");
  // InitPanel is not called by the test. A height of 600 needs 31 steps to arrive, so 40 frames
  // leave room for the set-up as well.
  harness_.Step(40);  // set up on its first frame and dropped in
  ASSERT_EQ(Y(*box.controller), 0.0f);

  // Silenced first, so that a sound playing after the click can only have come from it.
  root_->uiSoundsAS->Stop();
  Click("CloseButton");
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(ClickPlaying());
  EXPECT_FALSE(box.object);
  // A few more frames show that the action is not run a second time after the box has gone.
  harness_.Step(5);
  EXPECT_EQ(closed, 1);
}

TEST_F(MessageBoxTest, KeptWhenNotToBeDestroyedOnClose) {
  engine::SceneObject& canvas = MakeCanvas("Canvas", 0);
  Box box = MakeBox(canvas, "CloseButton");
  // Closing still runs the action; the flag only decides whether the box is removed afterwards.
  box.controller->destroyBoxWhenClose = false;
  int closed = 0;
  box.controller->actionByClose = [&] { ++closed; };
  harness_.Step(40);
  Click("CloseButton");
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(box.object) << "its creator removes it";
}

TEST_F(MessageBoxTest, TheBackKeyClosesTheBoxWhoseButtonsAreOn) {
  // A box over another: whoever opens the upper one switches the lower one's buttons off, so one Escape
  // closes only the upper.
  engine::SceneObject& lowerCanvas = MakeCanvas("Lower", 0);
  engine::SceneObject& upperCanvas = MakeCanvas("Upper", 1);
  Box lower = MakeBox(lowerCanvas, "LowerClose");
  Box upper = MakeBox(upperCanvas, "UpperClose");
  int lowerClosed = 0, upperClosed = 0;
  lower.controller->actionByClose = [&] { ++lowerClosed; };
  upper.controller->actionByClose = [&] { ++upperClosed; };
  // Set-up is what collects the buttons, so it has to come before the lower box's buttons can be
  // switched off.
  harness_.Step();  // both set up
  lower.controller->SetActiveButtons(false);

  PressBack();
  EXPECT_EQ(upperClosed, 1);
  EXPECT_FALSE(upper.object);
  EXPECT_EQ(lowerClosed, 0);
  EXPECT_TRUE(lower.object);

  // Switching the buttons back on does not replay the earlier Escape; the lower box closes on a
  // press of its own.
  lower.controller->SetActiveButtons(true);
  PressBack();
  EXPECT_EQ(lowerClosed, 1);
  EXPECT_FALSE(lower.object);
}

}  // namespace
