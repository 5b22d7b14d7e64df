// Lifecycle order: what the game relies on when scenes load, objects are made, activated and destroyed.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_harness.h"

using testing_support::EngineHarness;
using testing_support::Journal;
using testing_support::Recorder;
using Strings = std::vector<std::string>;

namespace {

EngineHarness MakeHarness() {
  testing_support::HarnessOptions o;
  o.content = GRUMBLENOOK_FIXTURES_DIR "/engine/content";
  o.registerGameComponents = false;
  return EngineHarness(o);
}

// A component whose Awake creates an object and sets its fields, as a cannon loads its ball.
class Spawner : public engine::Component {
 public:
  void Awake() override {
    auto& o = object().world().CreateObject("made");
    auto& r = o.AddComponent<Recorder>();  // Awake runs inside AddComponent, with the label still empty
    r.label = "made";
    Journal().push_back("spawner:after-add");
  }
};

// Brings an object to life the first time it is asked: from a FixedUpdate, from the subsystems' part of a step
// (where the physics delivers its contact and trigger reports), or from a Start.
class Waker {
 public:
  enum class How { Activate, Create };
  Waker(How how, engine::World& world) : how_(how), world_(world) {
    if (how_ == How::Activate) {
      sleeper_ = &world.CreateObject("sleeper");
      sleeper_->SetActive(false);
      Watch(sleeper_->AddComponent<Recorder>());  // not awake while its object is inactive
    }
  }
  void Act() {
    if (done_) return;
    done_ = true;
    if (how_ == How::Activate) {
      sleeper_->SetActive(true);
    } else {
      Watch(world_.CreateObject("made").AddComponent<Recorder>());
    }
  }

 private:
  static void Watch(Recorder& r) {
    r.label = "D";
    r.recordFixedUpdates = true;
  }
  How how_;
  engine::World& world_;
  bool done_ = false;
  engine::SceneObject* sleeper_ = nullptr;
};

class WakerInFixedUpdate : public engine::Component {
 public:
  Waker* waker = nullptr;
  void FixedUpdate() override { waker->Act(); }
};

class WakerInStart : public engine::Component {
 public:
  Waker* waker = nullptr;
  void Start() override { waker->Act(); }
};

class WakerInReports : public engine::Subsystem {
 public:
  explicit WakerInReports(Waker& waker) : waker_(waker) {}
  void FixedStep(double) override { waker_.Act(); }

 private:
  Waker& waker_;
};

// Counts the fixed steps of each frame.
class StepCounter : public engine::Subsystem {
 public:
  void FixedStep(double) override { ++steps; }
  int steps = 0;
};

}  // namespace

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
};

TEST_F(LifecycleTest, SceneLoadWakesEverythingBeforeAnyStartAndEndsTheOldSceneFirst) {
  auto h = MakeHarness();
  Recorder::Register(h.engine().registry());
  ASSERT_TRUE(h.engine().scenes().LoadNow("first"));
  EXPECT_EQ(Journal(), (Strings{"A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable", "B:Awake", "B:OnEnable"}));
  Journal().clear();
  h.Step();
  EXPECT_EQ(Journal(), (Strings{"A:Start", "A1:Start", "B:Start"}));

  Journal().clear();
  h.engine().scenes().Load("second");
  EXPECT_TRUE(Journal().empty()) << "a load waits for the end of the frame";
  h.Step();
  // Every OnDestroy of the old scene before the first Awake of the new one; D starts inactive, so it sleeps.
  Strings expected = {
      "A:OnDisable", "A:OnDestroy", "A1:OnDisable", "A1:OnDestroy",   "B:OnDisable",        "B:OnDestroy",
      "C:Awake",     "C:OnEnable",  "crate:Awake",  "crate:OnEnable", "lid override:Awake", "lid override:OnEnable"};
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(h.engine().scenes().activeSceneName(), "second");

  // The inactive object wakes and starts on its first activation.
  Journal().clear();
  engine::SceneObject* dObject = nullptr;
  for (auto* r : h.engine().world().FindObjectsOfType<Recorder>(true)) {
    if (r->label == "D") dObject = &r->object();
  }
  ASSERT_NE(dObject, nullptr);
  dObject->SetActive(true);
  h.Step();
  EXPECT_EQ(Journal(), (Strings{"D:Awake", "D:OnEnable", "C:Start", "crate:Start", "lid override:Start", "D:Start"}));
}

TEST_F(LifecycleTest, AwakeRunsInsideCreationAndStartWaitsUntilTheCreatorHasReturned) {
  auto h = MakeHarness();
  auto& o = h.engine().world().CreateObject("spawner");
  o.AddComponent<Spawner>();
  // "made" was woken inside AddComponent, before its creator's next line ran; its Start waits for the frame.
  EXPECT_EQ(Journal(), (Strings{":Awake", ":OnEnable", "spawner:after-add"}));
  Journal().clear();
  h.Step();
  EXPECT_EQ(Journal(), (Strings{"made:Start"}));
}

TEST_F(LifecycleTest, DeactivatedRightAfterCreationStartsOnlyOnActivation) {
  auto h = MakeHarness();
  auto& o = h.engine().world().CreateObject("boxed");
  auto& r = o.AddComponent<Recorder>();
  r.label = "m";
  Journal().clear();
  o.SetActive(false);
  h.Step(3);
  EXPECT_EQ(Journal(), (Strings{"m:OnDisable"}));
  Journal().clear();
  o.SetActive(true);
  h.Step();
  EXPECT_EQ(Journal(), (Strings{"m:OnEnable", "m:Start"}));
}

TEST_F(LifecycleTest, DestroyedThingsReadAsMissingAtOnceAndFinishAtTheEndOfTheFrame) {
  auto h = MakeHarness();
  auto& parent = h.engine().world().CreateObject("parent");
  auto& child = h.engine().world().CreateObject("child", &parent);
  auto& r = child.AddComponent<Recorder>();
  r.label = "c";
  engine::Ref<engine::SceneObject> childRef(&child);
  engine::Ref<Recorder> recorderRef(&r);
  h.Step();
  Journal().clear();

  h.engine().Destroy(&parent);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(h.engine().world().Find("child"), nullptr);
  EXPECT_TRUE(Journal().empty()) << "OnDestroy waits for the end of the frame";
  recorderRef.With([](Recorder& rec) { rec.Ping(); });  // a call through a missing reference does nothing
  h.Step();
  EXPECT_EQ(Journal(), (Strings{"c:OnDisable", "c:OnDestroy"}));

  // A new object may take the freed slot; the old Ref must not reach it.
  auto& fresh = h.engine().world().CreateObject("fresh");
  EXPECT_FALSE(childRef);
  EXPECT_NE(childRef.get(), &fresh);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
  auto h = MakeHarness();
  auto& w = h.engine().world();
  auto& a = w.CreateObject("a");
  a.transform().SetLocalPosition({2, 0, 0});
  a.transform().SetLocalRotation(90);
  a.transform().SetLocalScale({2, 2, 1});
  auto& b = w.CreateObject("b");
  b.transform().SetLocalPosition({1, 1, 0});
  b.transform().SetLocalRotation(30);
  b.SetParent(&a);
  EXPECT_NEAR(b.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(b.transform().position().y, 1, 1e-5);
  EXPECT_NEAR(b.transform().rotation(), 30, 1e-4);
  EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-5);
  // Local pose relative to the rotated, scaled parent: (1,1) - (2,0) = (-1,1), rotated by -90 and halved.
  EXPECT_NEAR(b.transform().localPosition().x, 0.5, 1e-5);
  EXPECT_NEAR(b.transform().localPosition().y, 0.5, 1e-5);
  b.SetParent(nullptr);
  EXPECT_NEAR(b.transform().localPosition().x, 1, 1e-5);
  EXPECT_NEAR(b.transform().localRotation(), 30, 1e-4);
}

TEST_F(LifecycleTest, WhatAStepOrAStartBringsToLifeStartsBeforeTheNextStep) {
  enum class Where { FixedUpdate, Reports, Start };
  struct Case {
    const char* what;
    Waker::How how;
    Where where;
    int fixedUpdates;  // of the three steps of the frame
  };
  const Case cases[] = {
      {"activated in FixedUpdate", Waker::How::Activate, Where::FixedUpdate, 2},
      {"created in FixedUpdate", Waker::How::Create, Where::FixedUpdate, 2},
      {"activated by a step's report", Waker::How::Activate, Where::Reports, 2},
      {"created by a step's report", Waker::How::Create, Where::Reports, 2},
      {"created by a Start", Waker::How::Create, Where::Start, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = MakeHarness();
    Waker waker(c.how, h.engine().world());
    engine::SceneObject& holder = h.engine().world().CreateObject("waker");
    switch (c.where) {
      case Where::FixedUpdate:
        holder.AddComponent<WakerInFixedUpdate>().waker = &waker;
        break;
      case Where::Reports:
        h.engine().AddSubsystem<WakerInReports>(waker);
        break;
      case Where::Start:
        holder.AddComponent<WakerInStart>().waker = &waker;
        break;
    }
    Journal().clear();
    h.engine().Step(3.0 / 60);  // three steps in one frame
    // A new Recorder wakes inside AddComponent, before its label is set.
    const std::string woke = c.how == Waker::How::Create ? "" : "D";
    Strings expected{woke + ":Awake", woke + ":OnEnable", "D:Start"};
    expected.insert(expected.end(), static_cast<size_t>(c.fixedUpdates), "D:FixedUpdate");
    EXPECT_EQ(Journal(), expected);
  }
}

TEST_F(LifecycleTest, TheFrameAfterASceneLoadIsOneFixedStepHoweverLongTheLoadTook) {
  auto h = MakeHarness();
  Recorder::Register(h.engine().registry());
  auto& counter = h.engine().AddSubsystem<StepCounter>();
  auto stepsOfAFrame = [&](double seconds) {
    counter.steps = 0;
    h.engine().Step(seconds);
    return counter.steps;
  };
  ASSERT_TRUE(h.engine().scenes().LoadNow("first"));
  EXPECT_EQ(stepsOfAFrame(0.25), 1) << "the first frame of a run";
  EXPECT_EQ(stepsOfAFrame(0.25), 5) << "a later long frame steps its time, up to the limit";
  h.engine().scenes().Load("second");
  EXPECT_EQ(stepsOfAFrame(1.0 / 60), 1) << "the load happens at the end of this frame";
  EXPECT_EQ(stepsOfAFrame(0.25), 1) << "the frame after it";
  EXPECT_NEAR(h.engine().time().deltaTime, 1.0 / 60, 1e-6);
  EXPECT_EQ(stepsOfAFrame(2.0 / 60), 2);
}
