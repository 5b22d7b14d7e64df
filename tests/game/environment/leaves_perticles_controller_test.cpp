// The drifting leaves on a real level: they fill the air while it is night, and from the sunrise on the system
// stops looping and falling, what it still emits lives 0.1 s, and every leaf in the air is gone within 2.8 s.
#include "game/environment/leaves_perticles_controller.h"

#include <gtest/gtest.h>

#include "tests/game/level/level_scene_fixture.h"

using game::LeavesPerticlesController;
using level_test::LevelRun;
using testing_support::kSecond;

namespace {

TEST(LeavesPerticlesControllerTest, TheLeavesThinOutAtTheSunriseAndAreGoneWithinItsFirstSeconds) {
  LevelRun run({{"3-1", {.monsters = 1, .objects = R"({"template": "leafParticles"})"}}}, "3-1");
  ASSERT_TRUE(run.started());
  auto* leaves = run.Find("leafParticles")->GetComponent<LeavesPerticlesController>();
  ASSERT_NE(leaves, nullptr);
  engine::ParticleSystem* system = leaves->particleSystemController.get();
  ASSERT_NE(system, nullptr);
  const float gravity = system->gravityModifier;
  EXPECT_GT(gravity, 0);

  run.Kill("Monster0");
  run.Step(3 * kSecond - 2);
  EXPECT_FALSE(leaves->isDisappearing) << "the leaves drift on until the sunrise";
  EXPECT_TRUE(system->loop);
  const int inTheAir = system->particleCount();
  EXPECT_GE(inTheAir, 10);
  ASSERT_TRUE(run.StepUntil([&] { return leaves->isDisappearing; }, 4));

  EXPECT_FALSE(system->loop);
  EXPECT_EQ(system->gravityModifier, 0);
  EXPECT_EQ(system->startLifetime, engine::FloatRange(LeavesPerticlesController::kNewbornLifetime));
  const int cutShort = system->particleCount();
  for (const engine::Particle& leaf : system->particles()) {
    // Up to one frame of the new lifetime may already be spent.
    EXPECT_GE(leaf.remainingLifetime, LeavesPerticlesController::kLastLifetimeMin - 1.0f / kSecond);
    EXPECT_LE(leaf.remainingLifetime, LeavesPerticlesController::kLastLifetimeMax);
  }
  run.Step(kSecond);
  EXPECT_GE(system->particleCount(), cutShort) << "no leaf goes before 1.1 s";
  run.Step(kSecond * 18 / 10 + 1);
  EXPECT_EQ(system->particleCount(), 0) << "all gone 2.8 s after the sunrise";
}

}  // namespace
