// The flying thing of the game's template: in a headless level it moves out at its start, waits a random share of
// its delay, crosses to the mirror point and back, facing the way it flies, and cries once per flight; outside a
// level it never flies; in a real level scene it starts no flight once the level is won and fades away at daybreak.
#include "game/actors/flying_thing.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/game.h"
#include "tests/app/levels/fixture_content.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using engine::Vec3;

// Runs the thing alone in the fixture's level. The waits are random, so the tests step until a
// flight starts or ends and then check the elapsed time against its bounds.
class FlyingThingTest : public test::LevelActorsTest {
 protected:
  FlyingThingTest() : LevelActorsTest(true) {}
  // A thing at a fixed height (no random offset), not yet started.
  game::FlyingThingController& Thing(Vec3 at) {
    auto& thing = *Make("flyingThing", at).GetComponent<game::FlyingThingController>();
    // Equal bounds leave the random height a single value, so the thing stays at the height it was
    // placed at and the end point can be compared exactly.
    thing.minYInterval = thing.maxYInterval = 0;
    return thing;
  }
  bool StepUntil(const std::function<bool()>& condition, double seconds) {
    return harness_.StepUntil(condition, Frames(seconds));
  }
};

TEST_F(FlyingThingTest, ItMovesOutAndCrossesToTheMirrorPointAndBackFacingTheWayItFlies) {
  struct Case {
    float placedX;
    float startX;
  };
  // One case for each side of the centre: the start moves 3 units outward, from -2 to -5 and from
  // 2.5 to 5.5, and the end point is the same x with its sign turned.
  for (const Case& c : {Case{-2, -5}, Case{2.5f, 5.5f}}) {
    SCOPED_TRACE(c.placedX);
    game::FlyingThingController& thing = Thing({c.placedX, 2, 0});
    // Read before the first frame, because the start already mirrors the scale. The flight mirrors
    // it again, so the first flight shows the authored sign and the way back the opposite one.
    const float authoredFacing = thing.transform().localScale().x;
    Step();
    EXPECT_FLOAT_EQ(thing.transform().position().x, c.startX);
    EXPECT_FLOAT_EQ(thing.transform().position().z, 1);
    EXPECT_FLOAT_EQ(thing._endPoint.x, -c.startX);
    EXPECT_FLOAT_EQ(thing._endPoint.y, 2);

    // With the default delay of 80 the first flight starts 26.7 to 80 seconds in.
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return thing._isFlying; }, 81));
    // The allowance of 0.02 s is a little more than one frame, the grain in which the start can be
    // noticed.
    EXPECT_GE(Now() - start, thing.delay / 3 - 0.02);
    EXPECT_TRUE(thing.GetAnimationOfMovieClip()->isPlaying);
    EXPECT_FLOAT_EQ(thing.transform().localScale().x, authoredFacing) << "mirrored at the start and for the flight";

    const double flightStart = Now();
    ASSERT_TRUE(StepUntil([&] { return !thing._isFlying; }, 20));
    // The way is twice the start's distance from the centre, 10 units in the first case and 11 in
    // the second, flown at constant speed.
    EXPECT_NEAR(Now() - flightStart, 2 * std::abs(c.startX) / thing.speed, 0.05);
    EXPECT_NEAR(thing.transform().position().x, -c.startX, 1e-4);
    EXPECT_FALSE(thing.GetAnimationOfMovieClip()->isPlaying);

    // Back again after [delay / 2, delay].
    const double landed = Now();
    ASSERT_TRUE(StepUntil([&] { return thing._isFlying; }, 81));
    EXPECT_GE(Now() - landed, thing.delay / 2 - 0.02);
    EXPECT_FLOAT_EQ(thing.transform().localScale().x, -authoredFacing) << "it turned round";
    ASSERT_TRUE(StepUntil([&] { return !thing._isFlying; }, 20));
    EXPECT_NEAR(thing.transform().position().x, c.startX, 1e-4);
    // Removed before the next case, so that the second thing flies alone.
    engine().Destroy(&thing.object());
  }
}

TEST_F(FlyingThingTest, ItCriesOncePerFlightAndNotAtAllWhenTheDrawnPointIsTheEnd) {
  game::FlyingThingController& thing = Thing({-2, 2, 0});
  // Set before the first frame, so that the first wait is already drawn from the short delay: at
  // most 1 s, well within the 2 s limit.
  thing.delay = 1;
  engine::AudioSource& cry = *thing.flyingThingAS.get();
  ASSERT_TRUE(StepUntil([&] { return thing._isFlying; }, 2));
  EXPECT_EQ(cry.playSerial(), 0u);
  ASSERT_TRUE(StepUntil([&] { return !thing._isFlying; }, 10));
  EXPECT_EQ(cry.playSerial(), 1u);

  ASSERT_TRUE(StepUntil([&] { return thing._isFlying; }, 2));
  // Written after the take-off, so it replaces the point drawn for this flight. 0 stands for the
  // end of the way, and the count must stay at the 1 left by the first flight.
  thing._whenToScream = 0;
  ASSERT_TRUE(StepUntil([&] { return !thing._isFlying; }, 10));
  EXPECT_EQ(cry.playSerial(), 1u);
}

TEST(FlyingThingOutsideALevel, NeverFlies) {
  testing_support::EngineHarness harness;
  engine::SceneObject* o = harness.engine().Instantiate(engine::TemplateRef{"flyingThing"}, Vec3{-2, 2, 0});
  ASSERT_NE(o, nullptr);
  auto& thing = *o->GetComponent<game::FlyingThingController>();
  thing.delay = 1;
  // With a delay of 1 a flight in a level would start within the first second, so three seconds
  // without one are conclusive.
  harness.Step(3 * testing_support::kSecond);
  EXPECT_FALSE(thing._isFlying);
}

TEST(FlyingThingInALevel, NoFlightAfterTheWinAndItFadesAwayAtDaybreak) {
  // Declared before the harness and therefore destroyed after it, so the content directory exists
  // as long as the engine that reads it.
  testing_support::TempDir content;
  levels_test::WriteFixtureContent(content.path(), {{"flying_thing", "2-1"}});
  testing_support::HarnessOptions options;
  options.content = content.path();
  testing_support::EngineHarness harness(options);
  // Asks the static reference anew at each call, as it is empty until the scene has loaded; the
  // wait below tests it before it calls started().
  const auto level = [] { return game::LevelController::levelController.get(); };
  ASSERT_TRUE(game::StartRun(harness.engine(), {.debug = true}, "2-1"));
  ASSERT_TRUE(harness.StepUntil([&] { return level() && level()->started(); }, 2 * testing_support::kSecond));
  engine::World& world = harness.engine().world();
  auto* thing = world.Find("flyingThing")->GetComponent<game::FlyingThingController>();
  const engine::Ref<engine::SceneObject> object(&thing->object());
  EXPECT_EQ(game::FlyingThingController::order, 10000 + 100) << "the level's base, then 100 for this one";

  world.Find("monster1 (1)")->GetComponent<game::MonstrController>()->Explode(nullptr);
  ASSERT_TRUE(harness.StepUntil([&] { return level()->IsLevelPassed(); }, testing_support::kSecond));
  // Called directly, so the refusal is tested at once and does not hang on the random wait.
  thing->Fly();
  EXPECT_FALSE(thing->_isFlying) << "no flight once the level is won";

  // Without an animation child the thing counts as opaque, so the wait for the fade cannot end by
  // mistake.
  const auto alpha = [&] { return thing->_firstAnimationChild ? thing->_firstAnimationChild->color().a : 1.0f; };
  ASSERT_TRUE(harness.StepUntil([&] { return alpha() < 1; }, 5 * testing_support::kSecond)) << "the sunrise comes";
  const float first = alpha();
  harness.Step();
  EXPECT_NEAR(first - alpha(), game::FlyingThingController::kFadeStep, 1e-5) << "a tenth of alpha a frame";
  // If the first faded value seen is 0.9, the step above leaves 0.8 and eight more frames reach
  // zero, so 11 leave a few for the removal. After it thing dangles, so only the handle is asked.
  EXPECT_TRUE(harness.StepUntil([&] { return !object; }, 11)) << "gone once clear";
}

}  // namespace
