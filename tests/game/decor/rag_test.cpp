// Rags of the game's template, alone and in a group: a group's gusts reach every rag in the same frame with the same
// sequence and cycles and leave at least 3 s of calm; a rag of a group never flutters by itself, a lone one does.
#include "game/decor/rag_controller.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "game/decor/rag_animator_script.h"
#include "tests/game/decor/decor_fixture.h"

namespace {

using decor_test::DecorTest;
using decor_test::PerformanceLog;
using game::RagAnimatorScript;
using game::RagController;

using decor_test::kTolerance;
constexpr int kRagsInGroup = 3;

class RagTest : public DecorTest {
 protected:
  // A group of rags of the game's template under a parent that wakes only once the group is set up, as a level's
  // group wakes with its fields read.
  RagAnimatorScript& Group(float frequency, int maxTimes, float ragsMaxDelay) {
    engine::SceneObject& parent = engine().world().CreateObject("rags");
    parent.SetActive(false);
    RagAnimatorScript& group = parent.AddComponent<RagAnimatorScript>();
    group.frequency = frequency;
    group.maxTimes = maxTimes;
    for (int i = 0; i < kRagsInGroup; ++i) {
      engine::SceneObject* rag = engine().Instantiate(engine::TemplateRef{"rag"}, &parent);
      EXPECT_NE(rag, nullptr);
      if (rag) rag->GetComponent<RagController>()->maxDelay = ragsMaxDelay;
    }
    parent.SetActive(true);
    return group;
  }
};

TEST_F(RagTest, AGroupsGustsReachEveryRagTogetherWithAtLeastThreeCalmSecondsBetween) {
  constexpr float kFrequency = 2;
  constexpr int kMaxTimes = 4;
  RagAnimatorScript& group = Group(kFrequency, kMaxTimes, 1);
  harness_.Step();
  const double made = Now();
  ASSERT_EQ(group._rags.size(), static_cast<size_t>(kRagsInGroup));
  std::vector<PerformanceLog> logs;
  logs.reserve(kRagsInGroup);
  for (const auto& rag : group._rags)
    logs.emplace_back(*rag.get());
  std::vector<PerformanceLog*> watched;
  for (auto& log : logs)
    watched.push_back(&log);
  Run(60, watched);

  const auto& first = logs[0].performances;
  ASSERT_GE(first.size(), 8u);
  EXPECT_GE(first[0].start - made, kFrequency / 2 - kTolerance);
  EXPECT_LE(first[0].start - made, kFrequency + kTolerance);
  std::set<int> cycles;
  const float delay = group._rags[0]->delayBetweenFrames;
  for (size_t k = 0; k < first.size(); ++k) {
    SCOPED_TRACE(k);
    for (const auto& log : logs) {
      ASSERT_EQ(log.performances.size(), first.size());
      EXPECT_EQ(log.performances[k].start, first[k].start);
      EXPECT_EQ(log.performances[k].end, first[k].end);
      EXPECT_EQ(log.performances[k].sequence, "wind");
    }
    if (first[k].end < 0) continue;
    cycles.insert(first[k].Cycles(delay));
    if (k + 1 < first.size()) {
      const double calm = first[k + 1].start - first[k].end;
      EXPECT_GE(calm, 3 - kTolerance);
      EXPECT_LE(calm, 3 + kFrequency + kTolerance) << "the next try after the calm starts it";
    }
  }
  EXPECT_EQ(cycles, (std::set<int>{1, 2, 3})) << "1 to maxTimes - 1 cycles";
}

TEST_F(RagTest, ARagOfAGroupNeverFluttersByItselfButALoneOneDoes) {
  constexpr float kMaxDelay = 2;
  RagAnimatorScript& quietGroup = Group(1000, 3, kMaxDelay);
  RagController& lone = Make<RagController>("rag", {3, 0, 0});
  lone.maxDelay = kMaxDelay;
  harness_.Step();
  const double made = Now();
  PerformanceLog inGroup(*quietGroup._rags.at(1).get()), alone(lone);
  Run(15, {&inGroup, &alone});

  EXPECT_TRUE(inGroup.performances.empty());
  ASSERT_GE(alone.performances.size(), 3u);
  EXPECT_GE(alone.performances[0].start - made, 1 - kTolerance);
  EXPECT_LE(alone.performances[0].start - made, kMaxDelay + kTolerance);
}

}  // namespace
