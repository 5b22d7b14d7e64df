// Tweens on a real headless engine: every kind lands on its target at its time, loops, delays, the two
// clocks, stopping, shakes that put the pose back, objects destroyed under a tween, many turns, and callbacks
// that start and stop tweens.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "tests/support/engine_harness.h"

using engine::SceneObject;
using engine::TweenHandle;
using engine::Vec3;
namespace Tween = engine::Tween;

namespace {

// The fixtures macro must expand to a string literal, because it is joined to the path by literal
// concatenation.
testing_support::HarnessOptions Options() {
  testing_support::HarnessOptions o;
  o.content = GRUMBLENOOK_FIXTURES_DIR "/engine/content";
  o.registerGameComponents = false;
  return o;
}

// An object under a parent that sits at x = 10, so world and local positions differ.
struct TweenFixture {
  // The harness must stay the first member: members are initialised in order of declaration, and
  // both references below come from its world.
  testing_support::EngineHarness h{Options()};
  SceneObject& parent = h.engine().world().CreateObject("parent");
  SceneObject& obj = h.engine().world().CreateObject("obj", &parent);
  TweenFixture() { parent.transform().SetLocalPosition({10, 0, 0}); }
  // Local x, so it starts at 0 although the object stands at x = 10 in the world.
  float x() const { return obj.transform().localPosition().x; }
  engine::TweenSystem& tweens() { return engine::TweenSystem::Of(h.engine()); }
};

}  // namespace

TEST(TweenTest, EachKindLandsOnItsTargetAtItsTime) {
  struct Case {
    const char* label;
    // The float pointer serves the value tween, which has no property of the object to change; the
    // other kinds ignore it.
    std::function<TweenHandle(SceneObject*, float* value)> start;
    std::function<float(const SceneObject&, float value)> read;
    float target;
  };
  const Case cases[] = {
      {"move to, world",
       [](SceneObject* o, float*) {
         // World x 13 under a parent at 10 is local x 3. A tween that wrote the target as a local
         // position would land at world 23.
         return Tween::MoveTo(o, {13, 2, 0}, 0.5f);
       },
       [](const SceneObject& o, float) { return o.transform().position().x; }, 13},
      {"move to, local",
       [](SceneObject* o, float*) {
         return Tween::MoveTo(o, {3, 2, 0}, 0.5f).Local();
       },
       [](const SceneObject& o, float) { return o.transform().localPosition().x; }, 3},
      {"move by",
       [](SceneObject* o, float*) {
         // The test puts the object at y = 7, so a move by -2 must end at 5.
         return Tween::MoveBy(o, {0, -2, 0}, 0.5f);
       },
       [](const SceneObject& o, float) { return o.transform().position().y; }, 5},
      {"scale to",
       [](SceneObject* o, float*) {
         return Tween::ScaleTo(o, {2, 3, 1}, 0.5f);
       },
       [](const SceneObject& o, float) { return o.transform().localScale().y; }, 3},
      {"rotate to", [](SceneObject* o, float*) { return Tween::RotateTo(o, 90, 0.5f).Local(); },
       [](const SceneObject& o, float) { return o.transform().localRotation(); }, 90},
      {"value",
       [](SceneObject* o, float* value) {
         // The object is only the owner here. The number goes from 2 to 8 and reaches the test
         // through the update callback.
         return Tween::Value(o, 2, 8, 0.5f).OnUpdate([value](float v) { *value = v; });
       },
       [](const SceneObject&, float value) { return value; }, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TweenFixture f;
    f.obj.transform().SetLocalPosition({0, 7, 0});
    float value = 0;
    int completed = 0;
    // Name and callback are set after the tween was created but before the first frame, so they
    // hold for its whole run.
    c.start(&f.obj, &value).Name("t").OnComplete([&] { ++completed; });
    // At 60 frames a second, 0.5 s is 30 frames: after 29 the tween must still be short of its
    // target, and the next step must finish it.
    f.h.Step(29);
    EXPECT_NE(c.read(f.obj, value), c.target) << "half a second is 30 frames";
    EXPECT_TRUE(Tween::IsTweening(&f.obj, "t"));
    f.h.Step();
    EXPECT_FLOAT_EQ(c.read(f.obj, value), c.target);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(&f.obj));
    // Extra frames after the end would show a completion that fires twice.
    f.h.Step(5);
    EXPECT_EQ(completed, 1);
  }
}

TEST(TweenTest, ATweenStartedInUpdateTakesItsWholeTimeFromTheNextFrame) {
  // Update runs before the tween pass of the same frame; that pass must not already count a frame for it.
  struct Starter : engine::Component {
    void Update() override {
      // The move begins during frame 5, so its 30 frames are 6 to 35. Counting frame 5 as well
      // would end it at 34, which the check after 29 more steps would catch.
      if (engine::Engine::Current().time().frameCount == 5) Tween::MoveTo(&object(), {1, 0, 0}, 0.5f).Local();
    }
  };
  TweenFixture f;
  f.obj.AddComponent<Starter>();
  f.h.Step(5);
  EXPECT_EQ(f.x(), 0);
  f.h.Step(29);
  EXPECT_NE(f.x(), 1);
  f.h.Step();
  EXPECT_EQ(f.x(), 1) << "30 frames after frame 5";
}

TEST(TweenTest, SpeedSetsTheTimeFromTheDistance) {
  TweenFixture f;
  // The duration of 99 is replaced by distance over speed. Had it been kept, 30 frames would cover
  // about half a hundredth of the way, not half.
  Tween::MoveTo(&f.obj, {3, 4, 0}, 99).Local().Speed(5).Ease("linear");  // 5 units at 5 u/s: one second
  f.h.Step(30);
  EXPECT_FLOAT_EQ(f.obj.transform().localPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(f.obj.transform().localPosition().y, 2.0f);
  f.h.Step(29);
  EXPECT_TRUE(Tween::IsTweening(&f.obj));
  f.h.Step();
  EXPECT_EQ(f.obj.transform().localPosition(), (Vec3{3, 4, 0}));
  EXPECT_FALSE(Tween::IsTweening(&f.obj));
}

TEST(TweenTest, LoopsRestartAndPingPongComesBack) {
  struct Case {
    const char* label;
    std::function<void(TweenHandle&)> loop;
    // Frames are counted from the start of the tween, not from the previous sample.
    std::vector<std::pair<int, float>> samples;  // frame, x
    int completesAt;                             // 0: never
  };
  // A lap is 30 frames. Ping-pong counts each direction as a lap, so PingPong(2) is out by 30 and
  // home by 60. Without a count it goes on: frame 90 ends the third lap, at 1, and frame 600 the
  // twentieth, at 0. At a lap's last frame a plain loop still shows its target, so three loops
  // read 1 at frame 30.
  const Case cases[] = {
      {"once", [](TweenHandle&) {}, {{15, 0.5f}, {30, 1}, {45, 1}}, 30},
      {"three loops", [](TweenHandle& t) { t.Loop(3); }, {{15, 0.5f}, {30, 1}, {45, 0.5f}, {90, 1}}, 90},
      {"there and back", [](TweenHandle& t) { t.PingPong(2); }, {{30, 1}, {45, 0.5f}, {60, 0}, {75, 0}}, 60},
      {"ping-pong forever", [](TweenHandle& t) { t.PingPong(); }, {{60, 0}, {90, 1}, {600, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TweenFixture f;
    int completedAt = 0;
    // The frame count matches the steps taken since the fixture was made, so it can be compared
    // with completesAt. The endless case never runs this and leaves 0.
    TweenHandle t = Tween::MoveTo(&f.obj, {1, 0, 0}, 0.5f).Local().Ease("linear").OnComplete([&] {
      completedAt = static_cast<int>(f.h.engine().time().frameCount);
    });
    c.loop(t);
    int frame = 0;
    for (const auto& [at, x] : c.samples) {
      // Steps just the difference, for example 15 more frames to get from sample 30 to sample 45.
      f.h.Step(at - frame);
      frame = at;
      EXPECT_NEAR(f.x(), x, 1e-4) << "frame " << at;
    }
    EXPECT_EQ(completedAt, c.completesAt);
  }
}

TEST(TweenTest, ADelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  TweenFixture f;
  Tween::MoveTo(&f.obj, {4, 0, 0}, 0.5f).Local().Ease("linear").Delay(0.25f);
  f.h.Step(10);
  // This tells the two possible starting points apart: half way from 2 to 4 is 3, while half way
  // from the original 0 would be 2.
  f.obj.transform().SetLocalPosition({2, 0, 0});  // moved by someone else while the tween waits
  f.h.Step(5);
  EXPECT_NEAR(f.x(), 2, 1e-4) << "a quarter second of delay is 15 frames";
  f.h.Step(15);
  EXPECT_NEAR(f.x(), 3, 1e-4);
  f.h.Step(15);
  EXPECT_EQ(f.x(), 4);
  EXPECT_FALSE(Tween::IsTweening(&f.obj));
}

TEST(TweenTest, OnlyTweensThatIgnoreTheTimeScaleRunWhilePaused) {
  TweenFixture f;
  SceneObject& other = f.h.engine().world().CreateObject("other");
  f.h.engine().time().timeScale = 0;
  // The delay must ignore the time scale too: 0.1 s is 6 frames, and with the 30 of the move that
  // makes the 36 stepped below.
  Tween::MoveTo(&f.obj, {1, 0, 0}, 0.5f).Local().IgnoreTimeScale().Delay(0.1f);
  Tween::MoveTo(&other, {1, 0, 0}, 0.5f).Local();
  f.h.Step(36);
  EXPECT_EQ(f.x(), 1);
  EXPECT_EQ(other.transform().localPosition().x, 0);
  EXPECT_TRUE(Tween::IsTweening(&other));
}

TEST(TweenTest, StopByNameStopsOneTweenAndStopAllStopsEveryOneWhereTheyAre) {
  TweenFixture f;
  int moved = 0, grown = 0;
  Tween::MoveTo(&f.obj, {1, 0, 0}, 0.5f).Local().Name("move").OnComplete([&] { ++moved; });
  Tween::ScaleTo(&f.obj, {2, 2, 1}, 0.5f).Name("grow").OnComplete([&] { ++grown; });
  f.h.Step(10);
  // Taken part way through the move, so the later check shows the object neither went on to 1 nor
  // went back to 0.
  const float x = f.x();
  Tween::StopByName(&f.obj, "move");
  EXPECT_FALSE(Tween::IsTweening(&f.obj, "move"));
  EXPECT_TRUE(Tween::IsTweening(&f.obj, "grow"));
  f.h.Step(30);
  EXPECT_EQ(f.x(), x);
  EXPECT_EQ(f.obj.transform().localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(grown, 1);

  // Both tweens add to the counter that the stopped move left at 0, so the last check covers all
  // three stopped tweens.
  Tween::MoveTo(&f.obj, {5, 0, 0}, 0.5f).Local().Name("a").OnComplete([&] { ++moved; });
  Tween::RotateTo(&f.obj, 90, 0.5f).Name("b").OnComplete([&] { ++moved; });
  f.h.Step(10);
  const Vec3 p = f.obj.transform().localPosition();
  const float r = f.obj.transform().localRotation();
  Tween::StopAll(&f.obj);
  EXPECT_FALSE(Tween::IsTweening(&f.obj));
  f.h.Step(30);
  EXPECT_EQ(f.obj.transform().localPosition(), p);
  EXPECT_EQ(f.obj.transform().localRotation(), r);
  EXPECT_EQ(moved, 0);
}

TEST(TweenTest, ShakesPutTheRestPoseBackHoweverTheyEnd) {
  struct Pose {
    Vec3 position;
    float rotation;
    Vec3 scale;
    // Compares floats exactly. A shake has to restore the saved pose; undoing its offsets by
    // arithmetic could leave rounding errors that fail here.
    bool operator==(const Pose&) const = default;
  };
  auto poseOf = [](const SceneObject& o) {
    const auto& t = o.transform();
    return Pose{t.localPosition(), t.localRotation(), t.localScale()};
  };
  using Starter = std::function<TweenHandle(SceneObject*, float seconds)>;
  const std::pair<const char*, Starter> kinds[] = {
      {"position",
       [](SceneObject* o, float s) {
         return Tween::ShakePosition(o, {0.052f, 0.052f, 0}, s);
       }},
      {"rotation", [](SceneObject* o, float s) { return Tween::ShakeRotation(o, 7, s); }},
      {"scale",
       [](SceneObject* o, float s) {
         return Tween::ShakeScale(o, {0.01f, 0.01f, 0}, s);
       }},
  };
  enum class End { RunsOut, StoppedByName, StoppedAll, Overlapped };
  const std::pair<const char*, End> ends[] = {{"runs out", End::RunsOut},
                                              {"stopped by name", End::StoppedByName},
                                              {"stopped with the rest", End::StoppedAll},
                                              {"a second shake overlaps it", End::Overlapped}};
  for (const auto& [kind, start] : kinds) {
    for (const auto& [how, end] : ends) {
      SCOPED_TRACE(std::string(kind) + ", " + how);
      TweenFixture f;
      f.obj.transform().SetLocalPosition({1, 2, 0});
      f.obj.transform().SetLocalRotation(15);
      const Pose rest = poseOf(f.obj);
      TweenHandle shake = start(&f.obj, 0.5f).Name("shakePlusTween");
      // A looping shake has no end of its own, so the stop alone must be what puts the pose back.
      if (end == End::StoppedByName || end == End::StoppedAll) shake.Loop();
      bool moved = false;
      for (int i = 0; i < 10; ++i) {
        f.h.Step();
        // Looks at each of the ten frames, since a shake may pass through the rest pose on any
        // single one.
        moved = moved || !(poseOf(f.obj) == rest);
      }
      EXPECT_TRUE(moved) << "the shake never moved the object";
      switch (end) {
        case End::RunsOut:
          // With the ten frames already run, this makes the 30 of a half-second shake.
          f.h.Step(20);
          break;
        case End::StoppedByName:
          Tween::StopByName(&f.obj, "shakePlusTween");
          break;
        case End::StoppedAll:
          Tween::StopAll(&f.obj);
          break;
        case End::Overlapped:
          // The second shake must not take the shaken pose for the rest pose. The first ends at
          // frame 30 while this one still runs; at frame 40 the object must be back at the pose
          // from before both.
          start(&f.obj, 0.5f);  // begins from a shaken pose, ends 10 frames after the first
          f.h.Step(20);
          EXPECT_TRUE(Tween::IsTweening(&f.obj));
          f.h.Step(10);
          break;
      }
      EXPECT_FALSE(Tween::IsTweening(&f.obj));
      EXPECT_TRUE(poseOf(f.obj) == rest);
    }
  }
}

TEST(TweenTest, ATweenWhoseObjectIsDestroyedDiesQuietly) {
  TweenFixture f;
  int updates = 0, completed = 0;
  Tween::MoveTo(&f.obj, {1, 0, 0}, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
  // Looped, so it would run on without end if the destroyed object did not remove it.
  Tween::ShakeRotation(&f.obj, 7, 0.5f).Loop();
  f.h.Step(10);
  const int before = updates;
  // Destroys the parent, so the tweened object goes along with it as a child.
  f.h.engine().Destroy(&f.parent);
  // Longer than the move's 30 frames, so a tween that had survived would have completed by now.
  f.h.Step(60);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(f.tweens().count(), 0u);
  // Starting one on a missing object starts nothing, and its handle is inert.
  TweenHandle none = Tween::MoveTo(nullptr, {1, 0, 0}, 1).Name("x").Delay(1);
  // The chained Name and Delay were called on the empty handle and had to be harmless as well.
  EXPECT_FALSE(none.running());
  EXPECT_EQ(f.tweens().count(), 0u);
}

TEST(TweenTest, ARotationTurnsThroughTheAngleItselfNotTheShortWay) {
  TweenFixture f;
  // 5.7 s is 342 frames; this ease passes exactly half way at half time and overshoots on both sides of it.
  Tween::RotateTo(&f.obj, 2360, 5.7f).Local().Ease("easeInOutElastic").Name("rotateSawTween");
  float highest = 0;
  for (int frame = 1; frame <= 342; ++frame) {
    f.h.Step();
    highest = std::max(highest, f.obj.transform().localRotation());
    if (frame == 171) {
      EXPECT_NEAR(f.obj.transform().localRotation(), 1180, 0.05);
    }
  }
  // The angle is kept as it is, not wrapped into 0 to 360, or this would read 200.
  EXPECT_EQ(f.obj.transform().localRotation(), 2360);
  EXPECT_GT(highest, 2360) << "the elastic curve overshoots the last turn";
}

TEST(TweenTest, CallbacksMayStartAndStopTweensOnTheirOwnObject) {
  TweenFixture f;
  // A press: down, and from its completion back up under another name.
  bool downStillRunning = true;
  int upDone = 0;
  Tween::MoveTo(&f.obj, {0, -1, 0}, 0.5f).Local().Ease("linear").Name("pressDownTween").OnComplete([&] {
    downStillRunning = Tween::IsTweening(&f.obj, "pressDownTween");
    // Carries the same name as the tween that is just completing, so ending the old one must not
    // take the new one with it. Like a tween started in Update, it counts from the next frame:
    // half way 15 frames later, done after 30.
    Tween::MoveTo(&f.obj, {0, 0, 0}, 0.5f).Local().Ease("linear").Name("pressDownTween").OnComplete([&] {
      ++upDone;
    });
  });
  f.h.Step(30);
  EXPECT_FALSE(downStillRunning);
  EXPECT_EQ(f.obj.transform().localPosition().y, -1);
  EXPECT_TRUE(Tween::IsTweening(&f.obj, "pressDownTween"));
  f.h.Step(15);
  EXPECT_NEAR(f.obj.transform().localPosition().y, -0.5f, 1e-4);
  f.h.Step(15);
  EXPECT_EQ(f.obj.transform().localPosition().y, 0);
  EXPECT_EQ(upDone, 1);

  // An update callback that stops its own tween: no completion, and the object stays where it was stopped.
  bool completed = false;
  Tween::RotateTo(&f.obj, 90, 1)
      .Local()
      .Ease("linear")
      .Name("monsterRotation")
      .OnUpdate([&] {
        // 90 degrees in 60 frames is 1.5 a frame, so the angle first passes 45 at about 46.5. That
        // is why the result must lie between 45 and 47: one frame more would give 48.
        if (f.obj.transform().localRotation() > 45) Tween::StopByName(&f.obj, "monsterRotation");
      })
      .OnComplete([&] { completed = true; });
  // Runs past the full second, so a tween that was not really stopped would reach 90 and complete.
  f.h.Step(90);
  const float stoppedAt = f.obj.transform().localRotation();
  EXPECT_GT(stoppedAt, 45);
  EXPECT_LT(stoppedAt, 47);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(Tween::IsTweening(&f.obj));
}
