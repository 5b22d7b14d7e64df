#pragma once
// A headless engine with the interface subsystem, the small ui fixture project (sorting layers Default, Back, UI,
// Front) and helpers that build canvases and elements in code and press the pointer at screen points.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "tests/support/engine_harness.h"

namespace ui_test {

// Counts calls of its method "Count": the target of authored button calls.
class Tally : public engine::Component {
 public:
  int count = 0;
  void Count() { ++count; }
};

inline testing_support::HarnessOptions Options(int screenWidth = 1920, int screenHeight = 1080) {
  testing_support::HarnessOptions o;
  o.content = GRUMBLENOOK_FIXTURES_DIR "/ui/content";
  o.registerGameComponents = false;
  o.app.screenWidth = screenWidth;
  o.app.screenHeight = screenHeight;
  return o;
}

class UiHarness {
 public:
  explicit UiHarness(testing_support::HarnessOptions options = Options()) : h_(std::move(options)) {
    engine::RegisterUiComponents(h_.engine().registry());
    h_.engine().registry().Register<Tally>("Tally").Method("Count", &Tally::Count);
    events_ = &h_.engine().AddSubsystem<engine::EventSystem>(h_.engine());
  }

  engine::Engine& engine() { return h_.engine(); }
  engine::World& world() { return h_.engine().world(); }
  engine::EventSystem& events() { return *events_; }
  void Step(int frames = 1) { h_.Step(frames); }
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) { return h_.StepUntil(condition, maxFrames); }

  // Feeds a pointer event at a logical screen point; it takes effect in the next Step.
  void Down(engine::Vec2 at) { engine().input().PointerDown(at, std::nullopt); }
  void Move(engine::Vec2 at) { engine().input().PointerMove(at, std::nullopt); }
  void Up(engine::Vec2 at) { engine().input().PointerUp(at, std::nullopt); }

  // A root canvas (no camera: it lies on the screen, one canvas unit per pixel on a 1920x1080 screen).
  engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0, const std::string& layer = "UI") {
    engine::SceneObject& o = world().CreateObject(name);
    o.AddComponent<engine::RectTransform>();
    auto& c = o.AddComponent<engine::Canvas>();
    c.SetSortingLayerName(layer);
    c.sortingOrder = sortingOrder;
    return c;
  }

  // An element under parent: a rect transform (anchors min/max, pivot, anchored position, size delta) and an image.
  engine::SceneObject& MakeElement(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchorMin,
                                   engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                   engine::Vec2 sizeDelta, bool withImage = true) {
    engine::SceneObject& o = world().CreateObject(name, &parent);
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = sizeDelta;
    r.SetAnchoredPosition(position);
    if (withImage) o.AddComponent<engine::Image>();
    return o;
  }
  // A centred box of the given size at a position relative to the parent's centre.
  engine::SceneObject& MakeBox(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                               engine::Vec2 size) {
    return MakeElement(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }

 private:
  testing_support::EngineHarness h_;
  engine::EventSystem* events_ = nullptr;
};

// The screen point at the centre of the canvas (1920x1080 screen: (960, 540)) plus an offset in pixels.
inline engine::Vec2 Screen(float dx, float dy) {
  return {960.0f + dx, 540.0f + dy};
}

// A point or size within a thousandth of a unit; `what` names it in the failure.
inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " y";
}

}  // namespace ui_test
