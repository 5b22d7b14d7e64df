// Sources: their playing state and position on the engine's real clock (end, loop, pitch, pause, restart, the
// ways a source is kept from playing), the settings as the device gets them, and the fields a scene file
// sets.
#include "engine/audio/audio_source.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/audio_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AudioRig;
using testing_support::kFrame;
using testing_support::SilentClip;
using testing_support::TempDir;

// Steps an engine with fixed frames of kFrame and checks what an AudioSource reports about its
// playing state and position after each stretch. Play, Pause, Stop and seeks change the state at
// once, while the position moves only as the rig steps, so nearly every check is frame arithmetic:
// a 1 s clip at pitch 1 lasts 60 frames. Most tests build their source through AudioRig::Source on
// a silent clip; the last two read sources from scene files, which needs the audio components
// registered first.
TEST(AudioSourceTest, PlaysOnTheRealClockAtAnyTimeScaleAndStopsAtTheClipsEnd) {
  struct Case {
    float pitch, timeScale;
    int framesToEnd;  // of a 1 s clip
  };
  // The frame count is 60 divided by the pitch, so 2 gives 30 and 0.5 gives 120. Time scales 0 and
  // 3 leave it unchanged, because the sound clock ignores them.
  const std::vector<Case> cases = {{1, 1, 60}, {2, 1, 30}, {0.5f, 1, 120}, {1, 0, 60}, {2, 0, 30}, {1, 3, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", time scale " + std::to_string(c.timeScale));
    AudioRig rig;
    auto& s = rig.Source(SilentClip(1.0));
    s.SetPitch(c.pitch);
    rig.h.engine().time().timeScale = c.timeScale;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    // Stops one frame short, so the next step alone must end the sound. At pitch 0.5 that is 119
    // frames, or about 0.992 s into the clip.
    rig.Step(c.framesToEnd - 1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), (c.framesToEnd - 1) * kFrame * c.pitch, 1e-9);
    rig.Step();
    EXPECT_FALSE(s.isPlaying()) << "a clip that is not looping stops by itself at its end";
    // The position goes back to the start instead of staying at the clip's end.
    EXPECT_EQ(s.time(), 0.0);
    rig.Step(10);
    EXPECT_FALSE(s.isPlaying());
  }
}

TEST(AudioSourceTest, ALoopingSourceWrapsAndNeverStops) {
  AudioRig rig;
  auto& s = rig.Source(SilentClip(1.0));
  s.SetLoop(true);
  s.Play();
  // 90 frames are 1.5 s, one full pass and half of the next.
  rig.Step(90);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5, 1e-9);
  s.SetPitch(2);
  rig.Step(45);  // 1.5 s of clip later
  EXPECT_TRUE(s.isPlaying());
  // 0.5 s plus 1.5 s lands right on the loop point, which must read as 0 and not as the clip's
  // length.
  EXPECT_NEAR(s.time(), 0.0, 1e-9);
  rig.Step(15);
  EXPECT_NEAR(s.time(), 0.5, 1e-9);
  s.SetLoop(false);  // the running sound now ends at the clip's end
  // At pitch 2 the remaining half second takes 15 frames, so after 14 the source still plays at
  // about 0.967 s.
  rig.Step(14);
  EXPECT_TRUE(s.isPlaying());
  rig.Step();
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  AudioRig rig;
  auto& s = rig.Source(SilentClip(1.0));
  s.UnPause();
  EXPECT_FALSE(s.isPlaying()) << "unpausing a source that was never paused does not start it";
  s.Pause();
  EXPECT_FALSE(s.isPaused()) << "only a playing source pauses";

  s.Play();
  rig.Step(15);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // 200 frames are more than three times the clip's length, so a clock still running under the
  // pause would show.
  rig.Step(200);
  EXPECT_NEAR(s.time(), 0.25, 1e-9);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  // 15 frames before the pause and 44 after it make 59, one short of the end. The paused frames
  // count for nothing.
  rig.Step(44);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 59 * kFrame, 1e-9);
  rig.Step();
  EXPECT_FALSE(s.isPlaying());

  s.Play();
  rig.Step(10);
  s.Pause();
  // The stop comes while the source is paused, not playing, and must still clear both the pause
  // and the position.
  s.Stop();
  EXPECT_FALSE(s.isPaused());
  EXPECT_EQ(s.time(), 0.0);
  s.UnPause();
  EXPECT_FALSE(s.isPlaying()) << "a stop forgets the pause";
}

TEST(AudioSourceTest, PlayingAgainCutsTheSoundAndStartsOver) {
  AudioRig rig;
  auto& s = rig.Source(SilentClip(1.0));
  s.Play();
  rig.Step(40);
  // Read while the first play is still running, since isPlaying stays true across a restart and
  // can't show that one happened.
  const uint64_t serial = s.playSerial();
  s.Play();
  EXPECT_EQ(s.time(), 0.0);
  EXPECT_GT(s.playSerial(), serial) << "the device must hear a restart even when nothing else changed";
  rig.Step(59);
  EXPECT_TRUE(s.isPlaying()) << "the first play would have ended 20 frames ago";
  rig.Step();
  EXPECT_FALSE(s.isPlaying());

  // A new clip cuts the old one too; the new one waits for Play.
  s.Play();
  rig.Step(5);
  s.SetClip(SilentClip(2.0));
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0);
}

TEST(AudioSourceTest, SetTimeSeeksWithinTheClip) {
  AudioRig rig;
  auto& s = rig.Source(SilentClip(1.0));
  s.Play();
  // Seeking a playing source keeps it playing. A quarter second is left, which is 15 frames.
  s.SetTime(0.75);
  rig.Step(14);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.75 + 14 * kFrame, 1e-9);
  rig.Step();
  EXPECT_FALSE(s.isPlaying());
  // The source has stopped by now, so these seeks also cover one that isn't playing. NaN fails
  // both comparisons below, so it can't slip through as a position.
  for (double bad : {-1.0, 5.0, std::numeric_limits<double>::quiet_NaN()}) {
    s.SetTime(bad);
    EXPECT_GE(s.time(), 0.0);
    EXPECT_LE(s.time(), 1.0);
  }
}

TEST(AudioSourceTest, ASourceStartedDuringAFrameCountsFromTheNextOne) {
  // Calls Play from inside a frame, where the other tests call it between steps. The pointer must
  // be set before the first step reaches frame 3, because Update uses it unchecked.
  struct Starter : engine::Component {
    engine::AudioSource* source = nullptr;
    void Update() override {
      if (engine::Engine::Current().time().frameCount != 3) return;
      source->Play();
    }
  };
  AudioRig rig;
  auto& s = rig.Source(SilentClip(1.0));
  s.object().AddComponent<Starter>().source = &s;
  // The third step runs the Update that calls Play, and that frame adds nothing to the position.
  // The first kFrame is counted in the step after.
  rig.Step(3);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0);
  rig.Step();
  EXPECT_NEAR(s.time(), kFrame, 1e-9);
}

TEST(AudioSourceTest, ASourceThatIsDisabledOrInactiveStopsAndWillNotStart) {
  struct Case {
    std::string how;
    std::function<void(engine::AudioSource&)> off, on;
  };
  // Switching off the component and switching off its whole object are separate paths, and both
  // must stop the sound.
  const std::vector<Case> cases = {
      {"component disabled", [](engine::AudioSource& s) { s.SetEnabled(false); },
       [](engine::AudioSource& s) { s.SetEnabled(true); }},
      {"object inactive", [](engine::AudioSource& s) { s.object().SetActive(false); },
       [](engine::AudioSource& s) { s.object().SetActive(true); }},
  };
  for (bool playOnAwake : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.how + (playOnAwake ? ", plays on awake" : ""));
      AudioRig rig;
      auto& s = rig.Source(SilentClip(1.0));
      s.SetPlayOnAwake(playOnAwake);
      s.Play();
      rig.Step(10);
      c.off(s);
      EXPECT_FALSE(s.isPlaying());
      EXPECT_EQ(s.time(), 0.0);
      // Neither call may start the source while it is off, nor be remembered: with playOnAwake
      // false it is still stopped once it comes back on.
      s.Play();
      s.UnPause();
      rig.Step(5);
      EXPECT_FALSE(s.isPlaying());
      c.on(s);
      // Coming back plays the clip from the start only for a source that plays when it wakes.
      EXPECT_EQ(s.isPlaying(), playOnAwake);
      EXPECT_EQ(s.time(), 0.0);
    }
  }
}

TEST(AudioSourceTest, WithoutAClipOrWithAnEmptyOneNothingPlays) {
  AudioRig rig;
  auto& none = rig.Source(nullptr);
  none.Play();
  EXPECT_FALSE(none.isPlaying());
  auto& broken = rig.Source(nullptr);
  // Setting a clip by a path that can't be found stores an empty clip, not null, so code that
  // plays a clip has to check for both.
  broken.SetClip("sounds/none/such");
  ASSERT_NE(broken.clip(), nullptr);
  EXPECT_TRUE(broken.clip()->empty());
  broken.Play();
  // A clip of length 0 gives a loop nothing to wrap around, so the steps check that the position
  // stays at 0.
  broken.SetLoop(true);
  rig.Step(3);
  EXPECT_FALSE(broken.isPlaying());
  EXPECT_EQ(broken.time(), 0.0);
}

TEST(AudioSourceTest, BadSettingsAreClampedBeforeTheyReachTheDevice) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Volume is held to 0 to 1 and pitch to 0 to 10, infinities included. NaN has no nearest limit,
  // so it gets fixed values: volume 0, which is silent, and pitch 1, which is normal speed.
  struct Case {
    float volume, pitch;
    bool mute;
    float gain, devicePitch;
  };
  // The fixture content has no mixer file, so every group gain is 1 and the gain is the volume.
  const std::vector<Case> cases = {
      {0.5f, 1.5f, false, 0.5f, 1.5f}, {1.7f, 50, false, 1, 10}, {-1, -3, false, 0, 0},
      {nan, nan, false, 0, 1},         {inf, inf, false, 1, 10}, {0.8f, 1, true, 0, 1},
  };
  AudioRig rig;
  for (const auto& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + ", pitch " + std::to_string(c.pitch));
    // Long enough for the fastest case: 30 frames at pitch 10 cover 5 s, so no source runs out
    // before the checks.
    auto& s = rig.Source(SilentClip(10.0));
    s.SetVolume(c.volume);
    s.SetPitch(c.pitch);
    s.SetMute(c.mute);
    EXPECT_FLOAT_EQ(s.effectiveGain(), c.gain);
    EXPECT_FLOAT_EQ(s.clampedPitch(), c.devicePitch);
    s.Play();
    rig.Step(30);
    EXPECT_TRUE(s.isPlaying());  // muted or silent, a source keeps its clock
    // The clock runs on the clamped pitch, as the device does. A pitch of -3 becomes 0, so that
    // source counts as playing but stays at position 0.
    EXPECT_NEAR(s.time(), 30 * kFrame * c.devicePitch, 1e-9);
  }
}

TEST(AudioSourceTest, SceneFilesSetEveryFieldAndAClipThatPlaysOnAwake) {
  TempDir content;
  testing_support::WriteBytes(content.path() / "project.json",
                              R"({"tags": ["Untagged"], "layers": ["Default"], "scenes": ["scenes/s.json"]})");
  // Three objects: one sets the fields to values unlike the defaults, one only turns off
  // playOnAwake, and one leaves everything out to show the defaults.
  testing_support::WriteBytes(content.path() / "scenes/s.json", R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/hum", "volume": 0.25, "pitch": 0.5,
                                      "loop": true, "mute": true, "outputGroup": "Music"}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/hum", "playOnAwake": false}]},
    {"name": "Plain", "components": [{"type": "AudioSource"}]}]})");
  // No extension: the one name both the scene loader's check and the sound lookup accept for now.
  ASSERT_TRUE(testing_support::WriteSound(content.path() / "sounds/hum", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                                          4000, [](int, int) { return 0.0f; }));
  AudioRig rig({}, content.path());
  // Has to come before the load, since the scene's "AudioSource" entries are resolved through this
  // registry.
  engine::RegisterAudioComponents(rig.h.engine().registry());
  ASSERT_TRUE(rig.h.engine().scenes().LoadNow("s"));
  auto& w = rig.h.engine().world();

  auto* music = w.Find("Music")->GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->clip(), nullptr);
  EXPECT_EQ(music->clip()->name(), "sounds/hum");
  // 4000 frames at 8000 Hz.
  EXPECT_DOUBLE_EQ(music->clip()->length(), 0.5);
  EXPECT_FLOAT_EQ(music->volume(), 0.25f);
  EXPECT_FLOAT_EQ(music->pitch(), 0.5f);
  EXPECT_TRUE(music->loop());
  EXPECT_TRUE(music->mute());
  EXPECT_EQ(music->outputGroup(), engine::AudioGroup::Music);
  EXPECT_TRUE(music->isPlaying()) << "sources play on awake unless the file says otherwise";

  auto* quiet = w.Find("Quiet")->GetComponent<engine::AudioSource>();
  EXPECT_FALSE(quiet->isPlaying());
  // Compares pointers, so two equal decodes of the same file would fail.
  EXPECT_EQ(quiet->clip(), music->clip()) << "one decoded clip is shared by every source of the path";

  auto* plain = w.Find("Plain")->GetComponent<engine::AudioSource>();
  EXPECT_EQ(plain->clip(), nullptr);
  EXPECT_FLOAT_EQ(plain->volume(), 1);
  EXPECT_FLOAT_EQ(plain->pitch(), 1);
  EXPECT_FALSE(plain->loop());
  EXPECT_FALSE(plain->mute());
  EXPECT_TRUE(plain->playOnAwake());
  EXPECT_EQ(plain->outputGroup(), engine::AudioGroup::GameSounds);

  // Methods by name, as authored call lists use them.
  const auto* type = rig.h.engine().registry().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  // This source has a clip but did not start on load, so only the invoked Play can have started
  // it.
  EXPECT_TRUE(type->Invoke(*quiet, "Play"));
  EXPECT_TRUE(quiet->isPlaying());
  EXPECT_TRUE(type->Invoke(*quiet, "Stop"));
  EXPECT_FALSE(quiet->isPlaying());
}

TEST(AudioSourceTest, AnUnknownOutputGroupInAFileIsAnErrorNamingTheField) {
  TempDir content;
  testing_support::WriteBytes(content.path() / "project.json",
                              R"({"tags": ["Untagged"], "layers": ["Default"], "scenes": ["scenes/s.json"]})");
  testing_support::WriteBytes(content.path() / "scenes/s.json", R"({"objects": [
    {"name": "Box", "components": [{"type": "AudioSource", "outputGroup": "Sfx"}]}]})");
  AudioRig rig({}, content.path());
  engine::RegisterAudioComponents(rig.h.engine().registry());
  try {
    // Checking the scene is enough to raise the error; nothing is loaded into the world.
    rig.h.engine().loader().CheckScene("scenes/s.json");
    FAIL() << "the scene should not load";
  } catch (const engine::ContentError& e) {
    const std::string what = e.what();
    // The message must lead to the mistake through file, object, field and bad value. "UISounds"
    // appears nowhere in the scene, so finding it shows that the error also lists the accepted
    // group names.
    for (std::string part : {"s.json", "Box", "outputGroup", "Sfx", "UISounds"}) {
      EXPECT_NE(what.find(part), std::string::npos) << part << " missing from: " << what;
    }
  }
}

}  // namespace
