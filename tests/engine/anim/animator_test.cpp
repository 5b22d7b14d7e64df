// Animators on a real headless engine and a small fixture scene: tracks on the right children, keyframe
// events, triggers, speed and the time scale, events that change what plays, and broken files that say where.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/tintable.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_harness.h"

using engine::Animator;
using engine::SceneObject;

namespace {

// These tests play an animation on a loaded scene and compare poses, state names and event counts
// after an exact number of frames. The stub components give the tracks and keyframe events
// something to act on: a colour, an enabled flag and methods that count their calls. The fixture
// registers them before any scene loads, and Load must succeed before the scene accessors are
// used. A stepped frame is a sixtieth of a second, so the frame counts translate directly into key
// times. The last test mostly skips the scene and hands broken text to the parser, then follows
// the same kind of error through the scene loader.
class Tint : public engine::Component, public engine::Tintable {
 public:
  engine::Color color() const override { return color_; }
  void SetColor(engine::Color c) override { color_ = c; }

 private:
  engine::Color color_;
};

// It has no members of its own. The tests read the enabled flag it inherits, which an "enabled"
// track switches.
class Switch : public engine::Component {};

class Bell : public engine::Component {
 public:
  int dings = 0, dongs = 0, ticks = 0;
  // Empty unless a test sets it. Dong checks it first because calling an empty std::function
  // throws.
  std::function<void()> onDong;
  void Ding() { ++dings; }
  void Dong() {
    // The count goes up before the hook runs, so Dong touches nothing of its own after a hook that
    // may have destroyed the object it sits on.
    ++dongs;
    if (onDong) onDong();
  }
  void Tick() { ++ticks; }
};

// Owns one engine per test, so triggers, time scale and destroyed objects cannot leak from one
// test into the next.
struct AnimatorFixture {
  // The lambda is called on the spot, so the options are complete before the harness is
  // constructed from them in its member initialiser.
  testing_support::EngineHarness h{[] {
    testing_support::HarnessOptions o;
    o.content = GRUMBLENOOK_FIXTURES_DIR "/anim/content";
    o.registerGameComponents = false;
    return o;
  }()};
  SceneObject* hud = nullptr;

  AnimatorFixture() {
    auto& r = h.engine().registry();
    engine::RegisterAnimComponents(r);
    r.Register<Tint>("Tint");
    r.Register<Switch>("Switch");
    // The strings are the names by which keyframe events in the content call these methods.
    // Renaming one here without changing the fixture file breaks the link.
    r.Register<Bell>("Bell").Method("Ding", &Bell::Ding).Method("Dong", &Bell::Dong).Method("Tick", &Bell::Tick);
  }
  // Loading is separate from the constructor because the ASSERT macros return from a void
  // function. The constructor registers the component types first, since the scene names them.
  void Load() {
    ASSERT_TRUE(h.engine().scenes().LoadNow("hud"));
    hud = h.engine().world().Find("Hud");
    ASSERT_NE(hud, nullptr);
  }
  // Dereferences without a check, as the accessors below do, so it is valid after a successful
  // Load and until the hud is destroyed.
  Animator& animator() const { return *hud->GetComponent<Animator>(); }
  Bell& bell() const { return *hud->GetComponent<Bell>(); }
  // Walks down one child at a time from the hud, so it cannot pick up the other object called
  // Button at the top of the scene.
  SceneObject& button() const { return *hud->FindChild("Panel")->FindChild("Button"); }
  float buttonX() const { return button().transform().localPosition().x; }
};

}  // namespace

TEST(AnimatorTest, AStateDrivesEachTrackOnTheObjectAtItsPath) {
  AnimatorFixture f;
  f.Load();
  SceneObject& panel = *f.hud->FindChild("Panel");
  SceneObject& badge = *f.hud->FindChild("Badge");
  // An object of the same name at the top of the scene, not below the animator.
  SceneObject* strangerPtr = nullptr;
  // Looks through the scene roots alone, because a search by name could return the button below
  // Panel instead.
  for (SceneObject* o : f.h.engine().world().SceneRoots()) {
    if (o->name() == "Button") strangerPtr = o;
  }
  ASSERT_NE(strangerPtr, nullptr);
  SceneObject& stranger = *strangerPtr;
  auto alpha = [&] { return panel.GetComponent<Tint>()->alpha(); };
  auto switchedOn = [&] { return f.button().GetComponent<Switch>()->enabled(); };

  // The default state's pose at its start is there before the first frame.
  EXPECT_EQ(f.animator().currentState(), "In");
  // Exact comparison works here because the start pose is a key's own value and not an
  // interpolated one.
  EXPECT_EQ(f.buttonX(), -2);
  EXPECT_EQ(alpha(), 0);
  EXPECT_FALSE(switchedOn());
  EXPECT_FALSE(badge.activeSelf());

  // The In state lasts half a second. After 15 frames x has gone from -2 towards 0 and stands at
  // -1, rotation is 360 of 720 degrees, and alpha is 0.5.
  f.h.Step(15);  // a quarter second: half way
  EXPECT_NEAR(f.buttonX(), -1, 1e-4);
  EXPECT_NEAR(f.button().transform().localScale().y, 1.5f, 1e-4);
  EXPECT_NEAR(f.button().transform().localRotation(), 360, 1e-2);
  EXPECT_NEAR(alpha(), 0.5f, 1e-4);
  EXPECT_TRUE(switchedOn());
  EXPECT_TRUE(badge.activeSelf());

  f.h.Step(15);
  // Frame 30 is the end of In. Its last keys are written exactly, and the move to Idle happens in
  // the same frame, so the pose must be complete before the state changes.
  EXPECT_EQ(f.buttonX(), 0);
  EXPECT_EQ(f.button().transform().localRotation(), 720) << "two whole turns, not none";
  EXPECT_EQ(alpha(), 1);
  EXPECT_EQ(f.animator().currentState(), "Idle") << "the end transition";

  // The outsider shares its name and component type with the animated button. Keeping its position
  // and its enabled flag shows that the track path is resolved below the animator.
  EXPECT_EQ(stranger.transform().localPosition(), (engine::Vec3{5, 5, 0}));
  EXPECT_TRUE(stranger.GetComponent<Switch>()->enabled());
}

TEST(AnimatorTest, AKeyframeEventCallsItsMethodInItsFrameOncePerPass) {
  AnimatorFixture f;
  f.Load();
  // 14 frames are about 0.233 s, just short of the event at 0.25 s, so the next single step must
  // be the one that fires it.
  f.h.Step(14);
  EXPECT_EQ(f.bell().dings, 0);
  f.h.Step();
  EXPECT_EQ(f.bell().dings, 1) << "0.25 s is frame 15";
  f.h.Step(15);
  EXPECT_EQ(f.bell().dings, 1);
  // The looping state's event at its start: once on entering, then once per loop.
  EXPECT_EQ(f.bell().ticks, 0);
  // Idle was entered at frame 30, but its event at time 0 fires in the first update after that,
  // which is frame 31.
  f.h.Step();
  EXPECT_EQ(f.bell().ticks, 1);
  // This reaches frame 89, one short of a full second since Idle was entered at frame 30. Frame 90
  // starts the second loop.
  f.h.Step(58);
  EXPECT_EQ(f.bell().ticks, 1);
  f.h.Step();
  EXPECT_EQ(f.bell().ticks, 2) << "the second loop begins one second after the first";
  // The normalized time is 1 and not 0 after one whole loop, so it counts passes and does not
  // wrap.
  EXPECT_NEAR(f.animator().normalizedTime(), 1, 1e-4);
}

TEST(AnimatorTest, ATriggerMovesOnAtTheNextUpdateAndAnEndedStateLetsGo) {
  AnimatorFixture f;
  f.Load();
  f.h.Step(10);
  f.animator().SetTrigger("hide");
  EXPECT_EQ(f.animator().currentState(), "In");
  // In would have put x near -1.27 at frame 11. A value near 0 shows that Out's pose replaces it
  // at once, without a blend.
  f.h.Step();
  EXPECT_EQ(f.animator().currentState(), "Out");
  EXPECT_NEAR(f.buttonX(), 0, 0.01);
  f.h.Step(29);
  EXPECT_EQ(f.buttonX(), 3);
  EXPECT_EQ(f.bell().dings, 0) << "In left before its event";
  // Out has no way on: it holds its last pose without writing it again.
  f.button().transform().SetLocalPosition({7, 0, 0});
  // If the animator still wrote its last pose, x would go back from 7 to 3 within these frames.
  f.h.Step(5);
  EXPECT_EQ(f.buttonX(), 7);
  EXPECT_EQ(f.animator().currentState(), "Out");
}

TEST(AnimatorTest, PlaysOnGameTimeTimesItsSpeed) {
  AnimatorFixture f;
  f.Load();
  f.h.engine().time().timeScale = 0;
  f.h.Step(10);
  EXPECT_EQ(f.buttonX(), -2);
  EXPECT_EQ(f.animator().normalizedTime(), 0);
  f.h.engine().time().timeScale = 1;
  f.animator().speed = 2;
  // Six frames are 0.1 s, doubled to 0.2 s by the speed, which is 0.4 of the half-second state. So
  // x is -2 + 0.4 * 2 = -1.2. Had the ten frozen frames counted, the result would be further on.
  f.h.Step(6);
  EXPECT_NEAR(f.animator().normalizedTime(), 0.4f, 1e-4);
  EXPECT_NEAR(f.buttonX(), -1.2f, 1e-4);
}

TEST(AnimatorTest, AnEventAtTheEndOfAStateMayPlayAnotherOrDestroyItsObject) {
  {
    AnimatorFixture f;
    f.Load();
    // Dong sits at the very end of In, so at frame 30 the event and the end transition to Idle are
    // due together. The callback changes the state while the animator is still handling that
    // frame.
    f.bell().onDong = [&] { f.animator().Play("Out"); };
    f.h.Step(30);
    EXPECT_EQ(f.bell().dongs, 1);
    EXPECT_EQ(f.animator().currentState(), "Out") << "the event's choice wins over the end transition";
    EXPECT_EQ(f.buttonX(), 0) << "Out's first pose";
    // Long enough for Out to run to its end, so a second Dong would show up if the finished In
    // state were still being processed.
    f.h.Step(40);
    EXPECT_EQ(f.bell().dongs, 1);
  }
  {
    AnimatorFixture f;
    f.Load();
    // The animator's own object is destroyed from inside a call the animator makes. After this
    // f.hud must not be used, which is why the check looks the object up by name.
    f.bell().onDong = [&] { f.h.engine().Destroy(f.hud); };
    f.h.Step(40);
    EXPECT_EQ(f.h.engine().world().Find("Hud"), nullptr);
  }
}

TEST(AnimatorTest, ABrokenFileNamesTheFileTheStateAndTheTrack) {
  // Each pair is a broken text and a part of the message it must produce. Some expected texts stop
  // early because they are searched for, not compared whole. The first text is 12 characters long,
  // and the error points at column 12, its last character.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": [)", "t.json: line 1, column 12: not valid JSON"},
      {R"({"states": [{"name": "In", "tracks": [{"path": "A", "property": "colour", "keys": [[0, 1]]}]}]})",
       "t.json: states[0].tracks[0] (state 'In', path 'A', property 'colour'): unknown property \"colour\""},
      {R"({"states": [{"name": "In", "tracks": [{"path": "A", "property": "enabled", "keys": [[0, true]]}]}]})",
       "t.json: states[0].tracks[0] (state 'In', path 'A', property 'enabled'): an \"enabled\" track needs"},
      {R"({"states": [{"name": "In", "tracks": [{"property": "active", "keys": [[0, 1]]}]}]})",
       "t.json: states[0].tracks[0] (state 'In', path '', property 'active'): keys[0][1] must be true or false"},
      {R"({"states": [{"name": "In", "transitions": [{"to": "Gone", "atEnd": true}]}]})",
       "t.json: states[0].transitions[0] (state 'In'): \"to\" names no state of this file: \"Gone\""},
      {R"({"states": [{"name": "In", "events": [{"time": 1}]}]})",
       "t.json: states[0].events[0] (state 'In'): an event needs a \"time\" and a \"method\""},
      {R"({"states": [{"name": "In"}, {"name": "In"}]})",
       "t.json: states[1] (state 'In'): a second state of this name"},
      {R"({"defaultState": "Out", "states": [{"name": "In"}]})", "t.json: \"defaultState\" names no state"},
  };
  for (const auto& [text, expected] : cases) {
    try {
      engine::AnimationController::Parse(text, "t.json");
      // Reached when Parse does not throw. ADD_FAILURE records it and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }

  // Through a scene: the scene's object, component and field, then the animation file's own place.
  AnimatorFixture f;
  // The explicit std::string return type copies the message while the exception still exists. A
  // deduced type would be a pointer into the exception after its end.
  auto errorOf = [&](const std::string& scene) -> std::string {
    try {
      f.h.engine().loader().CheckScene(scene);
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "no error";
  };
  const std::string broken = errorOf("scenes/broken_hud.json");
  // The two searches cover both halves of one message: where the scene refers to the file, and
  // where in that file the mistake is.
  EXPECT_NE(broken.find("object 'Hud', component 'Animator', field 'controller'"), std::string::npos) << broken;
  EXPECT_NE(broken.find("animations/broken.json: states[0].tracks[1] (state 'In', path 'Panel/Button', "
                        "property 'localPosition.x'): keys[1] is earlier than the key before it"),
            std::string::npos)
      << broken;
  const std::string lost = errorOf("scenes/lost_hud.json");
  EXPECT_NE(lost.find("animations/nowhere: no such animation file"), std::string::npos) << lost;
  // CheckScene throws for a bad scene, while LoadNow reports the same failure by returning false.
  EXPECT_FALSE(f.h.engine().scenes().LoadNow("broken_hud")) << "refused, and no crash";
}
