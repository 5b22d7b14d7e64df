// The level's own sounds on a real level of the game: a fire is heard for as long as it burns and goes quiet with
// the night, and the sunrise has its sound, which a tap that skips the show cuts short with it.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/monstr_controller.h"
#include "game/game.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"

namespace {

using testing_support::kSecond;

// Starts a real run on level 1-3 and drives it in fixed steps, reading the audio sources' state
// instead of listening to output.
class LevelSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(engine(), {.debug = true}, std::string(kLevel)));
    // StartRun alone is not enough: the scene must be active, the level controller published and
    // started. The wait gives up after 240 steps and fails the setup.
    ASSERT_TRUE(harness_.StepUntil(
        [&] { return engine().scenes().activeSceneName() == kLevel && level() && level()->started(); }, 240));
  }

  engine::Engine& engine() { return harness_.engine(); }
  static game::LevelController* level() { return game::LevelController::levelController.get(); }
  static std::string ClipOf(const engine::AudioSource& s) { return s.clip() ? s.clip()->name() : std::string(); }

  // Posts the death notice with each monster's own object as sender, so the level counts the night
  // as won without a shot being fired.
  void KillEveryMonster() {
    for (game::MonstrController* m : engine().world().FindObjectsOfType<game::MonstrController>())
      game::NotificationCenter::getI().postNotification(game::Constants::MONSTER_DEAD_NOTIFY, &m->object());
  }
  // Press and release each get a step of their own, so the game sees the pointer down in one frame
  // and up in a later one.
  void Tap() {
    engine().input().PointerDown(engine::Vec2{960, 540}, std::nullopt);
    harness_.Step();
    engine().input().PointerUp(engine::Vec2{960, 540}, std::nullopt);
    harness_.Step();
  }

  static constexpr const char* kLevel = "1-3";
  testing_support::EngineHarness harness_;
};

TEST_F(LevelSoundsTest, AFireIsHeardWhileItBurnsAndFadesWithTheNight) {
  engine::AudioSource* fire = level()->fireAS.get();
  ASSERT_NE(fire, nullptr);
  harness_.Step(kSecond);
  EXPECT_FALSE(fire->isPlaying()) << "no fire, no crackle";
  // The source belongs to the level, not to the fire. Creating a fire from its template is what
  // must start it, within two steps.
  engine().Instantiate(engine::TemplateRef{"fire"}, {0, -2, 0});
  harness_.Step(2);
  EXPECT_TRUE(fire->isPlaying());
  EXPECT_EQ(ClipOf(*fire), "sounds/hazards/fire");
  EXPECT_TRUE(fire->loop());

  KillEveryMonster();
  ASSERT_TRUE(harness_.StepUntil([&] { return level()->isSunriseStarted; }, 5 * kSecond));
  harness_.Step(kSecond);
  EXPECT_FALSE(fire->isPlaying()) << "the fire's loop fades out at the sunrise";
}

TEST_F(LevelSoundsTest, TheSunriseHasItsSoundAndATapCutsItShort) {
  KillEveryMonster();
  ASSERT_TRUE(harness_.StepUntil([&] { return level()->isSunriseStarted; }, 5 * kSecond));
  // Looked up only once the sunrise has started, since the sound is expected to be playing already
  // at that moment.
  engine::SceneObject* sun = engine().world().Find("sun");
  ASSERT_NE(sun, nullptr);
  engine::AudioSource* dawn = sun->GetComponent<engine::AudioSource>();
  ASSERT_NE(dawn, nullptr);
  EXPECT_TRUE(dawn->isPlaying()) << "it starts as the sun shows";
  EXPECT_EQ(ClipOf(*dawn), "sounds/ambient/sunrise");
  EXPECT_EQ(dawn->outputGroup(), engine::AudioGroup::GameSounds) << "the sound setting silences it";

  // Still playing after half a second without a tap, so the silence checked below comes from the
  // tap and not from a clip that ran out.
  harness_.Step(kSecond / 2);
  ASSERT_TRUE(dawn->isPlaying());
  Tap();
  ASSERT_NE(level()->winPanel(), nullptr) << "the tap skipped the show";
  harness_.Step(kSecond);
  EXPECT_FALSE(dawn->isPlaying()) << "the sunrise's sound faded with the show it belonged to";
}

}  // namespace
