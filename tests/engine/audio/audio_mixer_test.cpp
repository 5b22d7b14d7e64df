// The mixer: what each of the game's snapshots leaves audible, blends over real time while the game is
// paused, and every mistake a mixer file can hold reported with the file and the snapshot.
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/test_files.h"

namespace {

using engine::AudioGroup;
using testing_support::AudioRig;
using testing_support::SilentClip;

// A rig on the game's own content, so its mixer file is the one under test.
AudioRig GameRig() {
  return AudioRig({}, GRUMBLENOOK_CONTENT_DIR);
}

TEST(AudioMixerTest, EachOfTheGamesSnapshotsLeavesAudibleWhatItsNameSays) {
  struct Case {
    std::string snapshot;
    float music, game, ui;  // effective gains of sources at volume 0.5
  };
  // The music plays as a bed under the game's sounds; paused mixes keep the menu's clicks, silence the level and
  // keep the music, if on, at a lower background level.
  const std::vector<Case> cases = {
      {"allEnable", 0.145f, 0.5f, 0.5f},
      {"allEnablePaused", 0.06f, 0, 0.5f},
      {"UIOnGameOnMusicOff", 0, 0.5f, 0.5f},
      {"UIOnGameOnMusicOffPaused", 0, 0, 0.5f},
      {"UIOnGameOffMusicOn", 0.145f, 0, 0.5f},
      {"UIOnGameOffMusicOnPaused", 0.06f, 0, 0.5f},
      {"AllOff", 0, 0, 0},
  };
  AudioRig rig = GameRig();
  ASSERT_EQ(rig.audio.mixer().snapshots().size(), cases.size()) << "the mixer file holds other snapshots";
  EXPECT_EQ(rig.audio.mixer().snapshot(), "allEnable") << "the game starts with everything on";
  auto& music = rig.Source(SilentClip(1), AudioGroup::Music);
  auto& game = rig.Source(SilentClip(1), AudioGroup::GameSounds);
  auto& ui = rig.Source(SilentClip(1), AudioGroup::UISounds);
  for (auto* s : {&music, &game, &ui})
    s->SetVolume(0.5f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snapshot);
    ASSERT_TRUE(rig.audio.TransitionTo(c.snapshot, 0));
    EXPECT_FLOAT_EQ(music.effectiveGain(), c.music);
    EXPECT_FLOAT_EQ(game.effectiveGain(), c.game);
    EXPECT_FLOAT_EQ(ui.effectiveGain(), c.ui);
  }
}

TEST(AudioMixerTest, ATransitionBlendsOverRealTimeEvenAtTimeScaleZero) {
  AudioRig rig = GameRig();
  auto& music = rig.Source(SilentClip(1), AudioGroup::Music);
  auto& game = rig.Source(SilentClip(1), AudioGroup::GameSounds);
  rig.h.engine().time().timeScale = 0;  // the pause menu is up
  ASSERT_TRUE(rig.audio.TransitionTo("allEnablePaused", 0.5f));
  EXPECT_TRUE(rig.audio.mixer().transitioning());
  EXPECT_FLOAT_EQ(game.effectiveGain(), 1) << "a blend starts where the mix is";
  rig.Step(15);
  EXPECT_NEAR(game.effectiveGain(), 0.5f, 1e-5);
  EXPECT_NEAR(music.effectiveGain(), (0.29f + 0.12f) / 2, 1e-5);
  rig.Step(14);
  EXPECT_TRUE(rig.audio.mixer().transitioning());
  EXPECT_GT(game.effectiveGain(), 0);
  rig.Step();  // 30 frames: 0.5 s of real time
  EXPECT_FALSE(rig.audio.mixer().transitioning());
  EXPECT_FLOAT_EQ(game.effectiveGain(), 0);
  EXPECT_FLOAT_EQ(music.effectiveGain(), 0.12f);

  // Turning back halfway starts from where the blend had got to, without a jump.
  ASSERT_TRUE(rig.audio.TransitionTo("allEnable", 0.5f));
  rig.Step(15);
  ASSERT_TRUE(rig.audio.TransitionTo("AllOff", 0.5f));
  EXPECT_NEAR(game.effectiveGain(), 0.5f, 1e-5);
  rig.Step(15);
  EXPECT_NEAR(game.effectiveGain(), 0.25f, 1e-5);
  EXPECT_EQ(rig.audio.mixer().snapshot(), "AllOff");
}

TEST(AudioMixerTest, AnUnknownSnapshotOrAMissingFileLeavesTheMixAsItIs) {
  {
    AudioRig rig = GameRig();
    ASSERT_TRUE(rig.audio.TransitionTo("UIOnGameOnMusicOff", 0));
    const engine::MixerGains before = rig.audio.mixer().gains();
    EXPECT_FALSE(rig.audio.TransitionTo("allenable", 0)) << "names are exact";
    EXPECT_EQ(rig.audio.mixer().gains(), before);
    EXPECT_EQ(rig.audio.mixer().snapshot(), "UIOnGameOnMusicOff");
  }
  AudioRig bare;  // the engine fixture has no mixer file: every sound at full group gain
  EXPECT_TRUE(bare.audio.mixer().snapshots().empty());
  EXPECT_FALSE(bare.audio.TransitionTo("allEnable", 0));
  auto& s = bare.Source(SilentClip(1), AudioGroup::Music);
  s.SetVolume(0.3f);
  EXPECT_FLOAT_EQ(s.effectiveGain(), 0.3f);
}

TEST(AudioMixerTest, MistakesInAMixerFileNameTheFileAndTheSnapshot) {
  const std::string good = R"("Master": 1, "Music": 1, "GameSounds": 1, "UISounds": 1)";
  struct Case {
    std::string json, expected;
  };
  const std::vector<Case> cases = {
      {R"([1, 2])", "the document must be an object"},
      {R"({"snapshots": []})", "\"snapshots\" must list at least one snapshot"},
      {R"({"snapshots": [{"Master": 1}]})", "snapshots[0]: \"name\""},
      {R"({"snapshots": [{"name": "a", "Master": 1, "Music": 1, "GameSounds": 1}]})",
       "snapshots[0] (snapshot 'a'): no gain for the group \"UISounds\""},
      {R"({"snapshots": [{"name": "a", "Musc": 1, )" + good + "}]}",
       "snapshots[0] (snapshot 'a'): unknown key \"Musc\""},
      {R"({"snapshots": [{"name": "a", "Master": 1.5, "Music": 1, "GameSounds": 1, "UISounds": 1}]})",
       "\"Master\" is 1.5"},
      {R"({"snapshots": [{"name": "a", "Master": -0.1, "Music": 1, "GameSounds": 1, "UISounds": 1}]})", "[0, 1]"},
      {R"({"snapshots": [{"name": "a", "Master": "loud", "Music": 1, "GameSounds": 1, "UISounds": 1}]})",
       "\"Master\" must be a number"},
      {R"({"snapshots": [{"name": "a", )" + good + R"(}, {"name": "a", )" + good + "}]}", "\"a\" is listed twice"},
      {R"({"initialSnapshot": "b", "snapshots": [{"name": "a", )" + good + "}]}", "names no snapshot (\"b\")"},
      {R"({"snapshot": [{"name": "a", )" + good + "}]}", "unknown key \"snapshot\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      engine::AudioMixer::Parse(engine::Json::parse(c.json), "audio/mixer.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("audio/mixer.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }

  testing_support::TempDir dir;
  testing_support::WriteBytes(dir.path() / "mixer.json", "{\"snapshots\": [");
  try {
    engine::AudioMixer::Load(dir.path() / "mixer.json");
    ADD_FAILURE() << "accepted broken JSON";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(
        std::string(e.what()).find((dir.path() / "mixer.json").string() + ": line 1, column 15: not valid JSON"),
        std::string::npos)
        << e.what();
  }
}

}  // namespace
