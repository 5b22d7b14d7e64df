// Delayed calls by name: the rules the game's locks, clips and pauses rely on.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/engine_harness.h"

using testing_support::EngineHarness;

namespace {

// Needs no code of its own: the calls under test are inherited from Component.
class Caller : public engine::Component {};

// The harness is declared first because the object and the caller are references made from its
// world during construction.
struct SchedulerFixture {
  EngineHarness h{[] {
    testing_support::HarnessOptions o;
    o.content = GRUMBLENOOK_FIXTURES_DIR "/engine/content";
    o.registerGameComponents = false;
    return o;
  }()};
  engine::SceneObject& object = h.engine().world().CreateObject("caller");
  Caller& caller = object.AddComponent<Caller>();
};

}  // namespace

TEST(SchedulerTest, CancelByNameBeatsEveryPendingCallOfThatName) {
  SchedulerFixture f;
  int unlocks = 0, others = 0;
  f.caller.CallLater("_Unlock", 0.5f, [&] { ++unlocks; });
  f.caller.CallLater("_Unlock", 0.7f, [&] { ++unlocks; });
  f.caller.CallLater("_Other", 0.5f, [&] { ++others; });
  // Ten frames are about 0.17 seconds, so both "_Unlock" calls are still pending when the name is
  // cancelled. The 60 frames after that pass 0.5 and 0.7 seconds, so a surviving call would show.
  f.h.Step(10);
  f.caller.CancelCalls("_Unlock");
  f.h.Step(60);
  EXPECT_EQ(unlocks, 0);
  EXPECT_EQ(others, 1);
  EXPECT_FALSE(f.caller.IsCallPending("_Unlock"));
}

TEST(SchedulerTest, DuplicatesRunTwiceAndAZeroDelayWaitsForTheNextPass) {
  SchedulerFixture f;
  int steps = 0;
  f.caller.CallRepeating("_Step", 0, 0.1f, [&] { ++steps; });
  f.caller.CallRepeating("_Step", 0, 0.1f, [&] { ++steps; });
  EXPECT_EQ(steps, 0) << "never synchronous";
  f.h.Step();
  EXPECT_EQ(steps, 2);
  // 2 calls from the first pass plus 10 for each of the two schedules make 22: a second schedule
  // under the same name neither replaces nor merges with the first.
  f.h.Step(60);  // one more second: ten periods for each schedule
  EXPECT_EQ(steps, 22);
}

TEST(SchedulerTest, KeepsFiringWhileInactiveStopsAtTimeScaleZeroAndDiesWithItsComponent) {
  SchedulerFixture f;
  int calls = 0;
  f.caller.CallRepeating("_Tick", 0.1f, 0.1f, [&] { ++calls; });
  f.object.SetActive(false);
  // 30 frames are half a second, enough for the calls at 0.1, 0.2, 0.3, 0.4 and 0.5 seconds.
  f.h.Step(30);
  EXPECT_EQ(calls, 5) << "an inactive object's calls go on";

  f.h.engine().time().timeScale = 0;
  f.h.Step(60);
  EXPECT_EQ(calls, 5) << "game time stopped";
  f.h.engine().time().timeScale = 1;
  // Six frames are one period. The stopped second added nothing to make up for, so there is
  // exactly one more call.
  f.h.Step(6);
  EXPECT_EQ(calls, 6);

  // Only the component is destroyed; its object stays, so the calls belong to the component.
  f.h.engine().Destroy(&f.caller);
  f.h.Step(60);
  EXPECT_EQ(calls, 6);
}

TEST(SchedulerTest, APeriodShorterThanAFrameRunsOncePerFrameWithoutCatchingUp) {
  SchedulerFixture f;
  int calls = 0;
  f.caller.CallRepeating("_Fast", 0, 0.001f, [&] { ++calls; });
  f.h.Step(10);
  EXPECT_EQ(calls, 10);
  // A long hitch (one frame of half a second) gives one call, not five hundred.
  f.h.engine().Step(0.5);
  EXPECT_EQ(calls, 11);
}

TEST(SchedulerTest, ACallbackMayCancelAndRescheduleItsOwnName) {
  SchedulerFixture f;
  std::vector<std::string> order;
  f.caller.CallRepeating("_Play", 0, 0.05f, [&] {
    order.push_back("play");
    // The cancel must come before the new call, since cancelling goes by name and would drop that
    // one as well.
    f.caller.CancelCalls("_Play");                                      // stop itself...
    f.caller.CallLater("_Play", 0, [&] { order.push_back("again"); });  // ...and restart in the same call
  });
  f.h.Step(3);
  EXPECT_EQ(order, (std::vector<std::string>{"play", "again"}));
}
