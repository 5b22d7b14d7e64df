// Routines: each kind of wait, and when they stop.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/engine_harness.h"

using testing_support::EngineHarness;

namespace {

class Host : public engine::Component {
 public:
  std::vector<std::string> log;
  uint64_t Frame() const { return engine::Engine::Current().time().frameCount; }

  // Goes through four kinds of wait in a row and logs the frame number after each, so a test can
  // read off the exact frame of every resumption.
  engine::Routine Waits() {
    log.push_back("begin@" + std::to_string(Frame()));
    co_await engine::NextFrame{};
    log.push_back("next@" + std::to_string(Frame()));
    co_await engine::EndOfFrame{};
    log.push_back("end@" + std::to_string(Frame()));
    co_await engine::WaitSeconds{0.5};
    log.push_back("half@" + std::to_string(Frame()));
    co_await engine::WaitUntil{[this] { return flag; }};
    log.push_back("flag@" + std::to_string(Frame()));
  }
  // Counts before it waits, so the count is 1 as soon as the routine starts and then grows by one
  // per resumption. The wait must be one of the two kinds tested here: with another kind the loop
  // would never suspend. The counter must outlive the routine.
  engine::Routine Ticks(engine::Routine::Wait wait, int* count) {
    while (true) {
      ++*count;
      if (auto* s = std::get_if<engine::WaitSeconds>(&wait)) co_await *s;
      if (auto* r = std::get_if<engine::WaitRealSeconds>(&wait)) co_await *r;
    }
  }
  // Stopping from inside does not cut the running code short; it only means that the next co_await
  // is not resumed from.
  engine::Routine StopsItself() {
    log.push_back("once");
    co_await engine::NextFrame{};
    StopAllRoutines();
    log.push_back("still runs to its next wait");
    co_await engine::NextFrame{};
    log.push_back("never");
  }
  bool flag = false;
};

// Members are built in the order they are declared, so the harness has to come first: the object
// is made in its world and the host is added to that object.
struct RoutineFixture {
  EngineHarness h{[] {
    testing_support::HarnessOptions o;
    o.content = GRUMBLENOOK_FIXTURES_DIR "/engine/content";
    o.registerGameComponents = false;
    return o;
  }()};
  engine::SceneObject& object = h.engine().world().CreateObject("host");
  Host& host = object.AddComponent<Host>();
};

}  // namespace

TEST(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesOncePerWait) {
  RoutineFixture f;
  f.h.Step(2);  // frame 2 is done
  f.host.StartRoutine(f.host.Waits());
  EXPECT_EQ(f.host.log, (std::vector<std::string>{"begin@2"}));
  f.h.Step();  // frame 3: next frame, then the end of that same frame
  EXPECT_EQ(f.host.log, (std::vector<std::string>{"begin@2", "next@3", "end@3"}));
  // The wait began in frame 3, so 29 more frames end at frame 32, one short of the 30 that make
  // half a second at 60 frames a second.
  f.h.Step(29);
  EXPECT_EQ(f.host.log.size(), 3u) << "half a second is 30 frames";
  f.h.Step();
  EXPECT_EQ(f.host.log.back(), "half@33");
  f.h.Step(5);
  // The flag is set after frame 38 is done, so the condition is first seen true in frame 39.
  f.host.flag = true;
  f.h.Step();
  EXPECT_EQ(f.host.log.back(), "flag@39");
}

TEST(RoutineTest, GameSecondsStopAtTimeScaleZeroAndRealSecondsDoNot) {
  RoutineFixture f;
  int game = 0, real = 0;
  f.host.StartRoutine(f.host.Ticks(engine::WaitSeconds{1.0}, &game));
  f.host.StartRoutine(f.host.Ticks(engine::WaitRealSeconds{1.0}, &real));
  EXPECT_EQ(game, 1);
  EXPECT_EQ(real, 1);
  f.h.engine().time().timeScale = 0;
  // 120 frames are two seconds of real time, which takes the real counter from 1 to 3 while the
  // game counter stays at its first count.
  f.h.Step(120);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(real, 3);
  // A short wait resumes at most once per frame.
  int fast = 0;
  f.host.StartRoutine(f.host.Ticks(engine::WaitRealSeconds{0.001}, &fast));
  f.h.Step(10);
  // One count at the start and one for each of the ten frames.
  EXPECT_EQ(fast, 11);
}

TEST(RoutineTest, StopByNameByHandleOnDeactivationAndFromInside) {
  RoutineFixture f;
  int a = 0, b = 0, c = 0;
  auto idA = f.host.StartRoutine(f.host.Ticks(engine::WaitSeconds{0.01}, &a), "A");
  f.host.StartRoutine(f.host.Ticks(engine::WaitSeconds{0.01}, &b), "B");
  // 0.01 seconds is less than a frame, so each routine resumes once per frame: 1 at the start plus
  // 2 frames gives the 3 expected below.
  f.h.Step(2);
  f.host.StopRoutine(idA);
  f.host.StopRoutine("B");
  f.h.Step(5);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);

  f.host.StartRoutine(f.host.Ticks(engine::WaitSeconds{0.01}, &c));
  f.object.SetActive(false);
  // The object is made active again so that the routine would have a chance to go on if it had
  // merely been paused.
  f.object.SetActive(true);
  f.h.Step(5);
  EXPECT_EQ(c, 1) << "deactivation stops routines for good";

  f.host.StartRoutine(f.host.StopsItself());
  f.h.Step(5);
  EXPECT_EQ(f.host.log, (std::vector<std::string>{"once", "still runs to its next wait"}));
  EXPECT_EQ(f.h.engine().routines().count(), 0u);
}

TEST(RoutineTest, ADestroyedOwnerEndsItsRoutines) {
  RoutineFixture f;
  int n = 0;
  f.host.StartRoutine(f.host.Ticks(engine::WaitSeconds{0.01}, &n));
  // Destroyed before the first resumption is due, so the only count is the one made at the start.
  f.h.engine().Destroy(&f.object);
  f.h.Step(5);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(f.h.engine().routines().count(), 0u);
}
