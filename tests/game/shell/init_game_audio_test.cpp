// The root object's sound on the real boot scene and the real mixer file: the settings read at start-up, the
// mix each combination of settings and pause selects, the music fade and its cut-short case, the delayed menu
// music, the two switches and what they flush, and the interface click.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/io/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "game/game.h"
#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "tests/game/log_capture.h"
#include "tests/support/engine_harness.h"

using game::InitGame;
using game::MusicType;
using game::UISoundType;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

// These names serve for two comparisons: with the clip the source holds and with tempAudioClip,
// the track last asked for. During a fade the two differ.
constexpr const char* kMenuTrack = "sounds/music/mainMenu";
constexpr const char* kLevelTrack = "sounds/music/level";
constexpr const char* kBossTrack = "sounds/music/boss";
constexpr float kBootMusicVolume = 0.8f;  // the boot scene's music source

// The fade is a routine and is asked after with IsRoutineRunning, while the delayed music is a
// pending call asked after with IsCallPending. Both go by name, so the strings must match the ones
// in use letter for letter, odd spelling included.
constexpr const char* kFade = "FadeInMusic";
constexpr const char* kDelayedMenuMusic = "PlayMainMenuMusiaAfterPause";

// Gives an empty string for a source with no clip, so a comparison fails with a message instead of
// following a null pointer.
std::string ClipOf(const engine::AudioSource& source) {
  return source.clip() ? source.clip()->name() : std::string();
}

// Returns a bool rather than asserting, so that the caller's own ASSERT ends the test and nothing
// goes on with a game that is only half started.
bool Boot(EngineHarness& harness) {
  if (!game::StartRun(harness.engine(), {}, std::nullopt)) return false;
  return harness.StepUntil([&] { return harness.engine().scenes().activeSceneName() == "_GDPR"; }, 5);
}

// A booted game on its first screen, with nothing playing yet.
class InitGameAudioTest : public ::testing::Test {
 protected:
  // The raw pointers kept here belong to the running game and hold only as long as harness_ does.
  // The last check matters to the tests below, which take silence as their starting point.
  void SetUp() override {
    ASSERT_TRUE(Boot(harness_));
    root_ = InitGame::Instance.get();
    ASSERT_NE(root_, nullptr);
    music_ = root_->musicAS.get();
    ui_ = root_->uiSoundsAS.get();
    audio_ = engine::AudioSystem::Current();
    ASSERT_NE(music_, nullptr);
    ASSERT_NE(ui_, nullptr);
    ASSERT_NE(audio_, nullptr);
    ASSERT_FALSE(music_->isPlaying());
  }

  engine::KeyValueStore& store() { return harness_.engine().store(); }
  const std::string& snapshot() const { return audio_->mixer().snapshot(); }
  bool fading() const { return root_->IsRoutineRunning(kFade); }

  // A track playing at the music source's own volume, as a screen that asked for it leaves it.
  void PlayNow(MusicType track) {
    // An instant change starts the track but does not touch the source's volume, so a test that
    // needs a certain level has to set it before calling this.
    root_->PlayMusic(track, true);
    harness_.Step();
    ASSERT_TRUE(music_->isPlaying());
  }

  EngineHarness harness_;
  InitGame* root_ = nullptr;
  engine::AudioSource* music_ = nullptr;
  engine::AudioSource* ui_ = nullptr;
  engine::AudioSystem* audio_ = nullptr;
};

TEST(InitGameAudioStartUpTest, StartUpReadsBothSettingsAndSelectsTheirMixAtOnce) {
  struct Case {
    int music, sound;
    bool musicOn, soundsOn;
    const char* snapshot;
  };
  // Only a stored 1 means on.
  const Case cases[] = {
      {1, 1, true, true, "allEnable"},           {0, 1, false, true, "UIOnGameOnMusicOff"},
      {1, 0, true, false, "UIOnGameOffMusicOn"}, {0, 0, false, false, "AllOff"},
      {2, -1, false, false, "AllOff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
    TempDir data;
    HarnessOptions options;
    options.dataDir = data.path();
    {
      EngineHarness first(options);  // a first launch, so that the next one keeps what is stored
      ASSERT_TRUE(Boot(first));
      first.engine().store().SetInt(game::Constants::MUSIC_SETTING_KEY, c.music);
      first.engine().store().SetInt(game::Constants::SOUND_SETTING_KEY, c.sound);
      ASSERT_TRUE(first.engine().store().Save());
    }
    // The first harness has gone out of scope by now, so this start learns the settings only from
    // the file. The values 2 and -1 were stored as they are, and both must read as off.
    EngineHarness harness(options);
    ASSERT_TRUE(Boot(harness));
    InitGame* root = InitGame::Instance.get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->musicOn, c.musicOn);
    EXPECT_EQ(root->uiSoundsOn, c.soundsOn);
    EXPECT_EQ(root->gameSoundsOn, c.soundsOn);
    EXPECT_FLOAT_EQ(root->maxMusicVolume, kBootMusicVolume) << "the music source's volume as the scene set it";
    const engine::AudioMixer& mixer = engine::AudioSystem::Current()->mixer();
    EXPECT_EQ(mixer.snapshot(), c.snapshot);
    EXPECT_FALSE(mixer.transitioning());
    EXPECT_EQ(mixer.gains(), mixer.FindSnapshot(c.snapshot)->gains) << "reached at once, not blended";
  }
}

TEST_F(InitGameAudioTest, EachCombinationOfSettingsAndPauseSelectsItsMix) {
  struct Case {
    bool sounds, music, paused;
    const char* snapshot;
  };
  const Case cases[] = {
      {true, true, false, "allEnable"},
      {true, true, true, "allEnablePaused"},
      {true, false, false, "UIOnGameOnMusicOff"},
      {true, false, true, "UIOnGameOnMusicOffPaused"},
      {false, true, false, "UIOnGameOffMusicOn"},
      {false, true, true, "UIOnGameOffMusicOnPaused"},
      {false, false, false, "AllOff"},
      {false, false, true, "AllOff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snapshot + std::string(c.paused ? " (paused)" : ""));
    const std::string other = std::string(c.snapshot) == "AllOff" ? "allEnable" : "AllOff";
    ASSERT_TRUE(audio_->TransitionTo(other, 0));  // so a call that changes nothing cannot pass
    root_->uiSoundsOn = root_->gameSoundsOn = c.sounds;
    root_->musicOn = c.music;
    root_->levelPaused = c.paused;
    // True selects the mix at once. False blends into it, which is why the checks here can follow
    // without a frame in between.
    root_->SetAudioState(true);
    EXPECT_EQ(snapshot(), c.snapshot);
    EXPECT_FALSE(audio_->mixer().transitioning());
  }

  // The two sound flags disagreeing is no setting at all: the mix stays as it was.
  ASSERT_TRUE(audio_->TransitionTo("UIOnGameOnMusicOffPaused", 0));
  // With the pause off and the music on, none of the regular choices would be the paused music-off
  // mix set just before. If either odd pair of flags were taken for a real setting, the snapshot
  // would change.
  root_->levelPaused = false;
  root_->musicOn = true;
  for (bool ui : {true, false}) {
    root_->uiSoundsOn = ui;
    root_->gameSoundsOn = !ui;
    root_->SetAudioState(true);
    EXPECT_EQ(snapshot(), "UIOnGameOnMusicOffPaused");
  }
}

TEST_F(InitGameAudioTest, ASlowMixChangeTakesHalfARealSecondEvenWithGameTimeStopped) {
  harness_.engine().time().timeScale = 0;  // the pause menu stops game time
  root_->levelPaused = true;
  root_->SetAudioState(false);
  // The snapshot name is that of the target from the moment of the call, so it cannot tell whether
  // the blend is done. The frames can: 27 of them are 0.45 s and still blending, 33 are 0.55 s and
  // past the half second.
  EXPECT_EQ(snapshot(), "allEnablePaused");
  harness_.Step(27);
  EXPECT_TRUE(audio_->mixer().transitioning());
  harness_.Step(6);
  EXPECT_FALSE(audio_->mixer().transitioning());
  EXPECT_EQ(audio_->mixer().gains(), audio_->mixer().FindSnapshot("allEnablePaused")->gains);
}

TEST_F(InitGameAudioTest, ASlowChangeFadesTheOldTrackOutFrameByFrameThenStartsTheNewOneAtFullVolume) {
  struct Case {
    float volume;
    int frames;  // 0.02 of volume a frame
  };
  // At 0.02 a frame, 0.8 lasts 0.8 / 0.02 = 40 frames and 1.0 lasts 50.
  for (const Case c : {Case{kBootMusicVolume, 40}, Case{1.0f, 50}}) {
    SCOPED_TRACE(testing::Message() << "from volume " << c.volume);
    // The fade starts from the source's own volume and ends by restoring maxMusicVolume, so both
    // are set to the same value to make the start and the end agree.
    root_->maxMusicVolume = c.volume;
    music_->SetVolume(c.volume);
    PlayNow(MusicType::MainMenu);

    root_->PlayMusic(MusicType::CommonLevel, false);
    EXPECT_EQ(root_->tempAudioClip, kLevelTrack);
    // The old track must hold until the very last step. From 0.8, frame 39 still plays it at 0.02,
    // and frame 40 reaches zero, swaps the clip and restores the volume all in one frame.
    for (int frame = 1; frame < c.frames; ++frame) {
      harness_.Step();
      ASSERT_EQ(ClipOf(*music_), kMenuTrack) << "frame " << frame;
      ASSERT_TRUE(music_->isPlaying());
      ASSERT_NEAR(music_->volume(), c.volume - 0.02f * frame, 1e-4f) << "frame " << frame;
      ASSERT_TRUE(fading());
    }
    harness_.Step();
    EXPECT_EQ(ClipOf(*music_), kLevelTrack) << "the new track starts on frame " << c.frames;
    EXPECT_TRUE(music_->isPlaying());
    EXPECT_FLOAT_EQ(music_->volume(), c.volume);
    EXPECT_FALSE(fading());
  }
}

TEST_F(InitGameAudioTest, AskingForTheTrackThatIsPlayingNeitherFadesNorRestartsIt) {
  PlayNow(MusicType::MainMenu);
  harness_.Step(30);
  // The serial goes up with each start of the source. An unchanged serial, along with a position
  // that moved on by 30 frames, or 0.5 s, shows that the track simply kept playing.
  const uint64_t serial = music_->playSerial();
  const double position = music_->time();
  ASSERT_GT(position, 0.4);

  root_->PlayMusic(MusicType::MainMenu, false);
  root_->PlayMusic(MusicType::MainMenu, true);
  EXPECT_FALSE(fading());
  harness_.Step(30);
  EXPECT_EQ(music_->playSerial(), serial) << "restarted";
  EXPECT_NEAR(music_->time(), position + 0.5, 1e-6);
  EXPECT_FLOAT_EQ(music_->volume(), kBootMusicVolume);

  // Held but stopped is not playing: asking for it starts it again.
  music_->Stop();
  root_->PlayMusic(MusicType::MainMenu, true);
  EXPECT_TRUE(music_->isPlaying());
}

TEST_F(InitGameAudioTest, AnInstantChangeCutsAFadeShortAndKeepsItsVolumeUntilALaterFadeEnds) {
  PlayNow(MusicType::BossLevel);
  root_->PlayMusic(MusicType::MainMenu, false);
  // Ten frames take 10 x 0.02 = 0.2 off the volume, so the fade is cut at 0.6 with 30 frames still
  // to go. The 60 frames run after the instant change would have let it finish had it not been
  // stopped.
  harness_.Step(10);
  ASSERT_NEAR(music_->volume(), kBootMusicVolume - 0.2f, 1e-4f);

  root_->PlayMusic(MusicType::CommonLevel, true);
  EXPECT_FALSE(fading());
  EXPECT_EQ(ClipOf(*music_), kLevelTrack);
  EXPECT_TRUE(music_->isPlaying());
  harness_.Step(60);
  EXPECT_EQ(ClipOf(*music_), kLevelTrack) << "the stopped fade must not change the track after all";
  EXPECT_NEAR(music_->volume(), kBootMusicVolume - 0.2f, 1e-4f);

  // A fade from 0.6 takes 30 frames and then restores the full volume.
  root_->PlayMusic(MusicType::BossLevel, false);
  harness_.Step(29);
  EXPECT_EQ(ClipOf(*music_), kLevelTrack);
  harness_.Step();
  EXPECT_EQ(ClipOf(*music_), kBossTrack);
  EXPECT_FLOAT_EQ(music_->volume(), kBootMusicVolume);
}

TEST_F(InitGameAudioTest, MusicOffStopsTheTrackAndATrackAskedForLaterPlaysUnheard) {
  PlayNow(MusicType::MainMenu);
  root_->MusicSwitchHandler();
  ASSERT_FALSE(root_->musicOn);
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_EQ(snapshot(), "UIOnGameOnMusicOff");

  // With the music off, PlayMusic still sets the clip and starts it; only the mix keeps it silent.
  // That way the right track is already running under the music-off mix.
  root_->PlayMusic(MusicType::CommonLevel, true);
  harness_.Step();
  EXPECT_EQ(ClipOf(*music_), kLevelTrack);
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_EQ(music_->effectiveGain(), 0.0f) << "the music-off mix leaves it silent";
}

TEST_F(InitGameAudioTest, TurningMusicBackOnRestartsItUnlessItMustStaySilent) {
  struct Case {
    const char* name;
    bool dontStart, clearClip;
    bool plays;
  };
  const Case cases[] = {
      {"stopped by the switch", false, false, true},
      {"held back (a win, a boss before its fight)", true, false, false},
      {"cleared before a level loads", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayNow(MusicType::MainMenu);
    root_->MusicSwitchHandler();
    ASSERT_FALSE(music_->isPlaying());
    root_->dontStartMusicWhenValidation = c.dontStart;
    if (c.clearClip) music_->SetClip(std::shared_ptr<const engine::AudioClip>());

    // The second toggle turns the music back on. The source starts again only if it still holds a
    // clip and nothing asked for it to be held back, whereas the mix changes in every case.
    root_->MusicSwitchHandler();
    EXPECT_TRUE(root_->musicOn);
    EXPECT_EQ(music_->isPlaying(), c.plays);
    EXPECT_EQ(snapshot(), "allEnable");
    // The cases share one root, so the flag is cleared for the next one. The clip needs no such
    // care, as PlayNow sets it again.
    root_->dontStartMusicWhenValidation = false;
  }
}

TEST_F(InitGameAudioTest, EachSwitchTogglesItsStoredSettingAppliesItAndFlushesIt) {
  using game::Constants::MUSIC_SETTING_KEY;
  using game::Constants::SOUND_SETTING_KEY;
  struct Case {
    bool music;  // which switch; the other setting stays on
    int stored;
    int first, second;
    const char* firstSnapshot;
    const char* secondSnapshot;
  };
  // Only a stored 1 is on, so anything else toggles to 1.
  const Case cases[] = {
      {true, 1, 0, 1, "UIOnGameOnMusicOff", "allEnable"},   {true, 0, 1, 0, "allEnable", "UIOnGameOnMusicOff"},
      {true, 2, 1, 0, "allEnable", "UIOnGameOnMusicOff"},   {false, 1, 0, 1, "UIOnGameOffMusicOn", "allEnable"},
      {false, -3, 1, 0, "allEnable", "UIOnGameOffMusicOn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.music ? "music" : "sound") << " stored as " << c.stored);
    const char* key = c.music ? MUSIC_SETTING_KEY : SOUND_SETTING_KEY;
    // Both settings are put to 1 first and the one under test is overwritten last. The root is not
    // told of this, so the switch must go by the stored value: a stored 0 becomes 1 even if the
    // root's flag was still true from the case before.
    store().SetInt(MUSIC_SETTING_KEY, 1);
    store().SetInt(SOUND_SETTING_KEY, 1);
    store().SetInt(key, c.stored);
    ASSERT_TRUE(store().Save());
    auto toggle = [&] { c.music ? root_->MusicSwitchHandler() : root_->SoundSwitchHandler(); };

    for (const auto& [expected, mix] : {std::pair{c.first, c.firstSnapshot}, std::pair{c.second, c.secondSnapshot}}) {
      toggle();
      EXPECT_EQ(store().GetInt(key), expected);
      // A second store opened on the same file sees only what has been saved, unlike the game's
      // own store, which answers from its current values.
      EXPECT_EQ(engine::KeyValueStore(store().file()).GetInt(key), expected) << "not flushed to the file";
      EXPECT_EQ(c.music ? root_->musicOn : root_->uiSoundsOn, expected == 1);
      EXPECT_EQ(root_->uiSoundsOn, root_->gameSoundsOn);
      EXPECT_EQ(snapshot(), mix);
    }
  }
}

TEST_F(InitGameAudioTest, MenuMusicAfterAPauseFadesInAfterThatMuchGameTime) {
  PlayNow(MusicType::BossLevel);
  root_->PlayMenuMusicAfterPause(0.5f);
  EXPECT_TRUE(root_->IsCallPending(kDelayedMenuMusic));
  harness_.engine().time().timeScale = 0;
  // These 60 frames would be a full second, twice the delay, but with game time stopped none of it
  // counts. Once time runs again the whole 0.5 s is still ahead: 29 frames fall short of it and 31
  // are past it.
  harness_.Step(60);
  EXPECT_FALSE(fading()) << "it waits in game time";
  harness_.engine().time().timeScale = 1;
  harness_.Step(29);
  EXPECT_FALSE(fading());
  harness_.Step(2);
  EXPECT_TRUE(fading());
  EXPECT_EQ(root_->tempAudioClip, kMenuTrack);
  // A fade from 0.8 takes 40 frames, so 41 are enough for the menu track to take over.
  EXPECT_TRUE(harness_.StepUntil([&] { return ClipOf(*music_) == kMenuTrack; }, 41));
}

TEST_F(InitGameAudioTest, PendingMenuMusicIsCancelledByStopMusicDelayByAnyPlayMusicAndByALaterDelay) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing and get the
    // root as an argument.
    void (*cancel)(InitGame&);
    const char* trackAfter;
  };
  const Case cases[] = {
      {"StopMusicDelay", [](InitGame& r) { r.StopMusicDelay(); }, kBossTrack},
      {"PlayMusic", [](InitGame& r) { r.PlayMusic(MusicType::CommonLevel, true); }, kLevelTrack},
      {"a later delay", [](InitGame& r) { r.PlayMenuMusicAfterPause(3.0f); }, kBossTrack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayNow(MusicType::BossLevel);
    root_->PlayMenuMusicAfterPause(0.5f);
    c.cancel(*root_);
    // 60 frames make 1 s, past the cancelled 0.5 s call but well short of the later one at 3 s.
    // The boss track in the last case therefore shows that the new delay replaced the old one and
    // was not added to it.
    harness_.Step(60);
    EXPECT_FALSE(fading());
    EXPECT_EQ(ClipOf(*music_), c.trackAfter);
    root_->StopMusicDelay();
  }
}

TEST_F(InitGameAudioTest, ATrackWithNoEntryKeepsTheOneAskedForBefore) {
  PlayNow(MusicType::MainMenu);
  // With no entry for the boss track, tempAudioClip keeps the menu track and that is what gets
  // played. The source is stopped first, since a request for a track that is already playing
  // changes nothing and would prove nothing.
  std::erase_if(root_->musicAudioClips, [](const auto& e) { return e.name == MusicType::BossLevel; });
  music_->Stop();
  root_->PlayMusic(MusicType::BossLevel, true);
  EXPECT_EQ(root_->tempAudioClip, kMenuTrack);
  EXPECT_EQ(ClipOf(*music_), kMenuTrack);
  EXPECT_TRUE(music_->isPlaying());
}

TEST_F(InitGameAudioTest, WithNoTrackEverFoundTheMusicStaysSilentWithoutReportingAMissingSound) {
  root_->musicAudioClips.clear();
  // The capture has to be in place before the first request, or an error reported by it would be
  // missed.
  test::LogCapture log;
  for (bool instant : {true, false}) {
    root_->PlayMusic(MusicType::MainMenu, instant);
    harness_.Step(45);  // past a whole fade
    EXPECT_FALSE(music_->isPlaying());
    EXPECT_TRUE(music_->clip() == nullptr);
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(InitGameAudioTest, EveryClickPlaysFromTheStartAndIsSilencedOnlyByTheMix) {
  root_->PlayUISound(UISoundType::ButtonClick);
  EXPECT_EQ(ClipOf(*ui_), "sounds/ui/click");
  EXPECT_TRUE(ui_->isPlaying());
  harness_.Step(2);
  // The first click must have moved on from 0, or the time of 0 checked after the second click
  // would not show a restart.
  ASSERT_GT(ui_->time(), 0.0);
  const uint64_t serial = ui_->playSerial();
  root_->PlayUISound(UISoundType::ButtonClick);
  EXPECT_EQ(ui_->playSerial(), serial + 1) << "a second click cuts off the first";
  EXPECT_EQ(ui_->time(), 0.0);

  // Both settings off: the click still plays, into a mix that gives it no gain.
  root_->MusicSwitchHandler();
  root_->SoundSwitchHandler();
  ASSERT_EQ(snapshot(), "AllOff");
  // The first sound is stopped so that isPlaying can only be true because of the new click. It
  // starts although both settings are off, and the gain of 0 comes from the mix alone.
  ui_->Stop();
  root_->PlayUISound(UISoundType::ButtonClick);
  EXPECT_TRUE(ui_->isPlaying());
  EXPECT_EQ(ui_->effectiveGain(), 0.0f);

  // A type with no entry plays nothing.
  ui_->Stop();
  root_->uiAudioClips.clear();
  root_->PlayUISound(UISoundType::ButtonClick);
  EXPECT_FALSE(ui_->isPlaying());
}

}  // namespace
