// Finding things: component lookups by base kind, and the world's searches by tag, name and type.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "tests/support/engine_harness.h"

namespace {

// Monster is also an Actor while Lamp is unrelated, so a lookup for Actor has to accept the first
// two kinds and pass over the third.
class Actor : public engine::Component {};
class Monster : public Actor {};
class Lamp : public engine::Component {};

testing_support::HarnessOptions WorldOptions() {
  testing_support::HarnessOptions o;
  o.content = GRUMBLENOOK_FIXTURES_DIR "/engine/content";
  o.registerGameComponents = false;
  return o;
}

}  // namespace

TEST(WorldTest, LookupsByBaseKindFindDerivedOnesInOrder) {
  testing_support::EngineHarness h(WorldOptions());
  auto& w = h.engine().world();
  auto& parent = w.CreateObject("box");
  auto& o = w.CreateObject("monster (2)", &parent);
  // The lamp is added first so that a lookup for Actor has something to skip.
  auto& lamp = o.AddComponent<Lamp>();
  auto& m = o.AddComponent<Monster>();
  auto& a = o.AddComponent<Actor>();
  EXPECT_EQ(o.GetComponent<Actor>(), &m) << "a base lookup returns the derived kind, first added first";
  EXPECT_EQ(o.GetComponents<Actor>(), (std::vector<Actor*>{&m, &a}));
  EXPECT_EQ(o.GetComponent<Lamp>(), &lamp);
  EXPECT_EQ(parent.GetComponentInChildren<Monster>(), &m);
  // The search upwards starts at the object itself: the monster is on this object and its parent
  // has none.
  EXPECT_EQ(o.GetComponentInParent<Monster>(), &m);
  // No frame is stepped after this, so the lookup must leave the component out at once and not
  // only after a later clean-up.
  h.engine().Destroy(&m);
  EXPECT_EQ(o.GetComponent<Actor>(), &a) << "a destroyed component is no longer found";
}

TEST(WorldTest, SearchesSeeActiveObjectsUnlessAskedForInactiveOnes) {
  testing_support::EngineHarness h(WorldOptions());
  auto& w = h.engine().world();
  auto& m1 = w.CreateObject("m1");
  m1.SetTag("Monster");
  auto& m2 = w.CreateObject("m2");
  m2.SetTag("Monster");
  auto& hidden = w.CreateObject("rain");
  hidden.SetTag("Monster");
  hidden.AddComponent<Lamp>();
  // Inactive but still in the world, with both a tag and a Lamp, so each kind of search has
  // something it must pass over.
  hidden.SetActive(false);
  EXPECT_EQ(w.FindWithTag("Monster"), &m1);
  EXPECT_EQ(w.FindObjectsWithTag("Monster"), (std::vector<engine::SceneObject*>{&m1, &m2}));
  EXPECT_EQ(w.Find("rain"), nullptr);
  EXPECT_EQ(w.FindObjectOfType<Lamp>(), nullptr);
  EXPECT_EQ(w.FindObjectsOfType<Lamp>(true).size(), 1u);
  auto roots = w.SceneRoots();
  EXPECT_EQ(roots.size(), 3u) << "the scene's top objects include inactive ones";
  // The three roots were m1, m2 and the hidden one; moving m2 out leaves two.
  w.DontDestroyOnLoad(m2);
  EXPECT_EQ(w.SceneRoots().size(), 2u) << "persistent objects are not the scene's";
}

// Float ranges may return either end, whereas integer ranges leave out the upper one: Range(0, 3)
// gives 0, 1 or 2.
TEST(RandomTest, RangesKeepTheirEnds) {
  engine::Random r(7);
  bool sawFloor = false;
  for (int i = 0; i < 20000; ++i) {
    float f = r.Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
    int n = r.Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3) << "the upper end of an integer range is excluded";
    sawFloor = sawFloor || n == 0;
  }
  // With three possible values and 20000 draws, a generator that can return the lower end will
  // have done so; the fixed seed makes each run draw the same numbers.
  EXPECT_TRUE(sawFloor);
  // Equal ends leave an integer range with nothing to pick from, and the answer is then the lower
  // end.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5.0f, 5.0f), 5.0f);
  engine::Random a(42), b(42);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f)) << "a seed gives one sequence";
}
