// The drop sound of a real body landing on real ground: its volume by the landing speed, its silences, and the
// source's volume coming back.
#include "game/actors/drop_sound_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "tests/game/actors/level_actors_fixture.h"

namespace {

using game::DropSoundController;

class DropSoundControllerTest : public test::LevelActorsTest {
 protected:
  // A body 0.1 above the ground at y = 0, falling at speed without gravity, so it lands at exactly that speed.
  struct Body {
    engine::Rigidbody2D* rb;
    DropSoundController* drop;
    engine::AudioSource* source;
  };
  Body Faller(float x) {
    engine::SceneObject& o = engine().world().CreateObject("faller");
    o.transform().SetPosition({x, 0.35f, 0});
    o.AddComponent<engine::CircleCollider2D>().SetRadius(0.25f);
    auto& rb = o.AddComponent<engine::Rigidbody2D>();
    rb.SetGravityScale(0);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetVolume(0.8f);
    auto& drop = o.AddComponent<DropSoundController>();
    drop.dropAS = &source;
    drop.dropSounds = {{"sounds/objects/drop_thump1"}, {"sounds/objects/drop_thump2"}};
    return {&rb, &drop, &source};
  }
};

TEST_F(DropSoundControllerTest, TheLandingSpeedSetsTheVolumeUpToTheSourcesOwnAndSlowOnesAreSilent) {
  Ground(0);
  struct Case {
    float speed;
    bool sounds;
    float volume;
  };
  const Case cases[] = {{6, true, 0.4f}, {24, true, 1.0f}, {0.2f, false, 0.8f}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Body b = Faller(x += 3);
    b.drop->preventArrangeSound = false;
    Step(Frames(0.2));
    b.rb->SetVelocity({0, -c.speed});
    Step(Frames(0.1 / c.speed) + 3);
    EXPECT_EQ(b.source->isPlaying(), c.sounds);
    EXPECT_NEAR(b.source->volume(), c.volume, 0.02f);
    if (!c.sounds) continue;
    // Back to its own volume once the sound and a little more are over.
    const double back = b.drop->currentClipLenght;
    EXPECT_NEAR(back, b.source->clip()->length() + 0.2, 1e-4);
    Step(Frames(back) + 2);
    EXPECT_FLOAT_EQ(b.source->volume(), 0.8f);
  }
}

TEST_F(DropSoundControllerTest, ANewBodyKeepsSilentWhileTheLevelSettlesUnlessThrownIntoIt) {
  Ground(0);
  struct Case {
    const char* what;
    bool prevent, clearedAfterStart;
    bool sounds;
  };
  const Case cases[] = {{"settling", true, false, false},
                        {"not asked to wait", false, false, true},
                        {"thrown out of a box after its first frame", true, true, true}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Body b = Faller(x += 3);
    b.drop->preventArrangeSound = c.prevent;
    Step();
    if (c.clearedAfterStart) b.drop->ClearPreventArrangeSound();
    Step(Frames(0.5));
    b.rb->SetVelocity({0, -6});
    Step(5);
    EXPECT_EQ(b.source->isPlaying(), c.sounds);
  }
  // After the settling time every body sounds.
  Body late = Faller(x += 3);
  Step(Frames(1.5) + 1);
  late.rb->SetVelocity({0, -6});
  Step(5);
  EXPECT_TRUE(late.source->isPlaying());
}

}  // namespace
