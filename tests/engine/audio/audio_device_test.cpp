// The device is only a renderer: a run without one (headless, or a device that fails to open) keeps exactly
// the state a run with one has, and a device that opens is told every source's gain, pitch, loop and state.
//
// OpenAL Soft is held to its "null" output here, so these tests never make a sound on a developer's machine
// and behave the same on a machine with no sound card. It reads the setting once per process, at its first
// use; every test that opens a device sets the same value first.
#include <gtest/gtest.h>

#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/test_files.h"

namespace {

using engine::AudioGroup;
using testing_support::AudioRig;
using testing_support::kFrame;
using testing_support::SilentClip;

engine::AudioSettings Device(std::string name) {
  engine::AudioSettings s;
  s.openDevice = true;
  s.deviceName = std::move(name);
  return s;
}

struct DeviceSample {
  bool playing, paused;
  double time;
  float gain;
  bool operator==(const DeviceSample&) const = default;
};

// One script of plays, pauses, pitch and snapshot changes; what the sources read on every frame.
std::vector<DeviceSample> RunScript(AudioRig& rig) {
  auto& music = rig.Source(SilentClip(3.0), AudioGroup::Music);
  auto& click = rig.Source(SilentClip(0.25), AudioGroup::UISounds);
  music.SetLoop(true);
  music.SetVolume(0.8f);
  std::vector<DeviceSample> trace;
  rig.h.engine().time().timeScale = 0;
  for (int frame = 1; frame <= 240; ++frame) {
    if (frame == 1) music.Play();
    if (frame % 50 == 0) click.Play();
    if (frame == 60) rig.audio.TransitionTo("allEnablePaused", 0.5f);
    if (frame == 90) music.SetPitch(1.5f);
    if (frame == 120) music.Pause();
    if (frame == 150) music.UnPause();
    if (frame == 200) rig.audio.TransitionTo("AllOff", 0);
    rig.Step();
    for (auto* s : {&music, &click})
      trace.push_back({s->isPlaying(), s->isPaused(), s->time(), s->effectiveGain()});
  }
  return trace;
}

TEST(AudioDeviceTest, WithoutADeviceTheGameIsSilentButRunsTheSameStateMachine) {
  testing_support::ScopedEnv nullOutput("ALSOFT_DRIVERS", "null");
  std::vector<DeviceSample> expected;
  {
    AudioRig headless({}, GRUMBLENOOK_CONTENT_DIR);
    EXPECT_FALSE(headless.audio.deviceOpen()) << "a headless run opens no device";
    expected = RunScript(headless);
  }

  struct Case {
    std::string what;
    engine::AudioSettings settings;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"a device that fails to open", Device("no such sound device"), false},
      {"a device that opens", Device(""), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioRig rig(c.settings, GRUMBLENOOK_CONTENT_DIR);
    EXPECT_EQ(rig.audio.deviceOpen(), c.opens);
    const auto trace = RunScript(rig);
    ASSERT_EQ(trace.size(), expected.size());
    for (size_t i = 0; i < trace.size(); ++i) {
      ASSERT_EQ(trace[i], expected[i]) << "frame " << i / 2 + 1 << ", source " << i % 2;
    }
  }
}

TEST(AudioDeviceTest, AnOpenDeviceIsToldWhatEverySourceIs) {
  testing_support::ScopedEnv nullOutput("ALSOFT_DRIVERS", "null");
  AudioRig rig(Device(""), GRUMBLENOOK_CONTENT_DIR);
  ASSERT_TRUE(rig.audio.deviceOpen());
  // Long clips: the null device plays in wall-clock time and must not run out while the test looks.
  auto& music = rig.Source(SilentClip(60.0), AudioGroup::Music);
  auto& sound = rig.Source(SilentClip(60.0), AudioGroup::GameSounds);
  auto& idle = rig.Source(SilentClip(60.0), AudioGroup::GameSounds);
  music.SetLoop(true);
  music.SetVolume(0.5f);
  sound.SetPitch(1.75f);
  music.Play();
  sound.Play();
  rig.Step();
  EXPECT_FALSE(rig.audio.Rendered(idle)) << "a source that never played holds no device voice";

  auto check = [&](engine::AudioSource& s, bool playing, bool paused) {
    auto r = rig.audio.Rendered(s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->playing, playing);
    EXPECT_EQ(r->paused, paused);
    EXPECT_FLOAT_EQ(r->gain, s.effectiveGain());
    EXPECT_FLOAT_EQ(r->pitch, s.clampedPitch());
    EXPECT_EQ(r->loop, s.loop());
  };
  check(music, true, false);
  check(sound, true, false);
  // The source's volume times its group's gain in the game's mix.
  const float musicGroup = rig.audio.mixer().GroupGain(AudioGroup::Music);
  EXPECT_FLOAT_EQ(rig.audio.Rendered(music)->gain, 0.5f * musicGroup);

  rig.audio.TransitionTo("UIOnGameOnMusicOffPaused", 0.5f);
  rig.Step(15);  // halfway
  check(music, true, false);
  EXPECT_NEAR(rig.audio.Rendered(music)->gain, 0.5f * musicGroup / 2, 1e-5);
  music.Pause();
  sound.Stop();
  rig.Step();
  check(music, false, true);
  check(sound, false, false);
  music.UnPause();
  music.SetMute(true);
  rig.Step();
  check(music, true, false);
  EXPECT_EQ(rig.audio.Rendered(music)->gain, 0);

  rig.h.engine().Destroy(&music.object());
  rig.Step();
  // The voice is given back; a new source gets a voice of its own.
  auto& next = rig.Source(SilentClip(60.0), AudioGroup::UISounds);
  next.Play();
  rig.Step();
  check(next, true, false);
}

TEST(AudioDeviceTest, ASoundStartedLateInAFrameIsHeardFromItsStartToItsEnd) {
  // The cannon fires in LateUpdate, after the sound clocks ran: the device hears the shot a frame after its clock
  // started, and must still play it from its first sample (its attack) and let it ring to its last.
  struct LateStarter : engine::Component {
    engine::AudioSource* source = nullptr;
    uint64_t atFrame = 0;
    void LateUpdate() override {
      if (engine::Engine::Current().time().frameCount == atFrame) source->Play();
    }
  };
  testing_support::ScopedEnv nullOutput("ALSOFT_DRIVERS", "null");
  AudioRig rig(Device(""), GRUMBLENOOK_CONTENT_DIR);
  ASSERT_TRUE(rig.audio.deviceOpen());
  // A clip much longer than the test takes in wall-clock time, so the null device is still playing at its end.
  auto& shot = rig.Source(SilentClip(30.0 * kFrame));
  auto& starter = shot.object().AddComponent<LateStarter>();
  starter.source = &shot;
  starter.atFrame = rig.h.engine().time().frameCount + 2;
  rig.Step(2);  // started in the second of these frames, after its clock ran
  ASSERT_TRUE(shot.isPlaying());
  EXPECT_FALSE(rig.audio.Rendered(shot)) << "the device has not heard of it yet";
  rig.Step();
  EXPECT_NEAR(shot.time(), kFrame, 1e-9) << "the clock counts from the frame it was started in";
  ASSERT_TRUE(rig.audio.Rendered(shot));
  EXPECT_EQ(rig.audio.Rendered(shot)->startedAt, 0.0) << "but the device starts at the first sample";
  rig.Step(29);
  ASSERT_FALSE(shot.isPlaying()) << "ran out on the clock";
  EXPECT_TRUE(rig.audio.Rendered(shot)->playing) << "the device plays the frame it is behind to the end";

  // A seek starts the device where it sought; a stop cuts at once.
  shot.Play();
  shot.SetTime(10 * kFrame);
  rig.Step();
  EXPECT_NEAR(rig.audio.Rendered(shot)->startedAt, 10 * kFrame, 1e-6);
  shot.Stop();
  rig.Step();
  EXPECT_FALSE(rig.audio.Rendered(shot)->playing);
}

}  // namespace
