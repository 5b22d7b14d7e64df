// A level's looping sound: started and stopped by its owner, silenced when the level is won, and harmless
// without a source.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/shell/constants.h"
#include "game/shell/loop_sound_script.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"

using game::LoopSoundScript;
using testing_support::EngineHarness;

namespace {

class LoopSoundScriptTest : public ::testing::Test {
 protected:
  // A script with its own looping source, started (so it has registered for the win).
  LoopSoundScript& AddLoop(const std::string& name) {
    engine::SceneObject& object = harness_.engine().world().CreateObject(name);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip("sounds/ui/click");
    source.SetLoop(true);
    auto& script = object.AddComponent<LoopSoundScript>();
    script.audioSourceLoop = &source;
    return script;
  }

  static void WinTheLevel() {
    game::NotificationCenter::getI().postNotification(game::Constants::LEVEL_COMPLETED_NOTIFY);
  }

  EngineHarness harness_;
};

TEST_F(LoopSoundScriptTest, StartAndStopDriveTheLoopAndWinningTheLevelSilencesEveryLoop) {
  LoopSoundScript& saw = AddLoop("Saw");
  LoopSoundScript& motor = AddLoop("Motor");
  harness_.Step();
  engine::AudioSource& sawSound = *saw.audioSourceLoop.get();
  engine::AudioSource& motorSound = *motor.audioSourceLoop.get();
  ASSERT_FALSE(sawSound.isPlaying());

  saw.StartLoop();
  harness_.Step(30);  // many times the clip's length
  EXPECT_TRUE(sawSound.isPlaying());
  saw.StopLoop();
  EXPECT_FALSE(sawSound.isPlaying());

  saw.StartLoop();
  motor.StartLoop();
  WinTheLevel();
  EXPECT_FALSE(sawSound.isPlaying());
  EXPECT_FALSE(motorSound.isPlaying());
}

TEST_F(LoopSoundScriptTest, AScriptWithoutASourceIgnoresStartStopAndTheWin) {
  auto& script = harness_.engine().world().CreateObject("Silent").AddComponent<LoopSoundScript>();
  LoopSoundScript& other = AddLoop("Other");
  harness_.Step();
  script.StartLoop();
  script.StopLoop();
  other.StartLoop();
  WinTheLevel();  // the silent one first in the list must not stop the delivery
  EXPECT_FALSE(other.audioSourceLoop.get()->isPlaying());
}

}  // namespace
