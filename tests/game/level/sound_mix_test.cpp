// The mix as a player hears it in a real level: every effect at the volume its source plays it and its group's gain
// in the mix of a running game with sounds and music on, measured (loudness.h) against the music under it. Effects
// sit clearly over the music, the big ones most; the ambience sits under it; nothing peaks above -1 dB.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/game.h"
#include "game/level/level_controller.h"
#include "tests/support/engine_harness.h"
#include "tools/synth/loudness.h"

namespace {

// The music a sound competes with.
enum class Bed { Level, Menu, None };

struct Mixed {
  synth::Levels file;
  double gainDb = 0;  // the source's volume and its group's gain, in dB
  double Loudness() const { return file.loudness + gainDb; }
  double Peak() const { return file.peak + gainDb; }
};

class SoundMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(engine(), {.debug = true}, std::string("1-3")));
    ASSERT_TRUE(harness_.StepUntil(
        [&] {
          const auto* level = game::LevelController::levelController.get();
          return engine().scenes().activeSceneName() == "1-3" && level && level->started();
        },
        240));
    audio_ = engine::AudioSystem::Current();
    ASSERT_NE(audio_, nullptr);
    const engine::MixerSnapshot* playing = audio_->mixer().FindSnapshot("allEnable");
    ASSERT_NE(playing, nullptr);
    gains_ = playing->gains;
  }

  engine::Engine& engine() { return harness_.engine(); }

  // The source of `object` (a template, made for the look; or, as "level/Name", an object the level already has)
  // or of its descendant named `child`.
  engine::AudioSource* SourceAt(const std::string& object, const std::string& child) {
    if (object.starts_with("level/")) {
      const std::string name = object.substr(6);
      for (engine::AudioSource* s : engine().world().FindObjectsOfType<engine::AudioSource>(true)) {
        if (s->object().name() == name) return s;
      }
      return nullptr;
    }
    engine::SceneObject* made = engine().Instantiate(engine::TemplateRef{object}, {200, 200, 0});
    if (!made) return nullptr;
    made_.push_back(made);
    return child.empty() ? made->GetComponent<engine::AudioSource>() : Descendant(*made, child);
  }

  Mixed Measure(const std::string& clip, const engine::AudioSource& source) {
    auto decoded = audio_->LoadClip(clip);
    EXPECT_FALSE(decoded->empty()) << clip << ": " << decoded->error();
    std::vector<float> samples(decoded->samples().size());
    std::transform(decoded->samples().begin(), decoded->samples().end(), samples.begin(),
                   [](int16_t s) { return s / 32768.0f; });
    const float gain = source.clampedVolume() * gains_.master * gains_.Of(source.outputGroup());
    return {synth::Measure(samples, decoded->channels(), decoded->sampleRate()), synth::Decibels(gain)};
  }

  // The loudest 0.4 s of any of the tracks, as the music source plays them.
  double BedLoudness(const std::vector<std::string>& tracks) {
    engine::AudioSource* music = SourceAt("level/Music", "");
    EXPECT_NE(music, nullptr);
    if (!music) return synth::Levels::kSilence;
    double loudest = synth::Levels::kSilence;
    for (const std::string& t : tracks)
      loudest = std::max(loudest, Measure(t, *music).Loudness());
    return loudest;
  }

  testing_support::EngineHarness harness_;
  engine::AudioSystem* audio_ = nullptr;
  engine::MixerGains gains_;
  std::vector<engine::SceneObject*> made_;

 private:
  static engine::AudioSource* Descendant(engine::SceneObject& o, const std::string& name) {
    for (engine::SceneObject* c : o.children()) {
      if (c->name() == name) return c->GetComponent<engine::AudioSource>();
      if (engine::AudioSource* deeper = Descendant(*c, name)) return deeper;
    }
    return nullptr;
  }
};

TEST_F(SoundMixTest, EffectsSitClearlyOverTheMusicAndNothingClips) {
  struct Row {
    std::string object, child;  // where the sound plays (see SourceAt)
    std::vector<std::string> clips;
    Bed bed;
    double margin;  // dB over the bed at least; for the ambience, at most
  };
  const std::vector<std::string> shots = {"sounds/cannon/shot1", "sounds/cannon/shot2", "sounds/cannon/shot3"};
  const std::vector<Row> rows = {
      // The shot and the blast carry the game.
      {"cannon", "", shots, Bed::Level, 10},
      {"explosion",
       "",
       {"sounds/explosions/explosion1", "sounds/explosions/explosion2", "sounds/explosions/explosion3"},
       Bed::Level,
       10},
      // Things breaking tell the player a shot did something.
      {"glass", "", {"sounds/objects/glass_break"}, Bed::Level, 8},
      {"crate", "", {"sounds/objects/crate_break"}, Bed::Level, 8},
      {"monsterBox", "crack", {"sounds/objects/box_crack"}, Bed::Level, 8},
      {"brickWall", "", {"sounds/objects/wall_break"}, Bed::Level, 8},
      {"brick", "", {"sounds/objects/brick_break"}, Bed::Level, 8},
      {"press", "punchSound", {"sounds/hazards/press_punch"}, Bed::Level, 8},
      // Cracks, deaths, landings at full speed, hazards and mechanisms.
      {"glass", "", {"sounds/objects/glass_crack"}, Bed::Level, 6},
      {"crate", "", {"sounds/objects/crate_crack"}, Bed::Level, 6},
      {"monster1",
       "voice",
       {"sounds/monsters/death1", "sounds/monsters/death2", "sounds/monsters/death3"},
       Bed::Level,
       6},
      {"monster1", "drop", {"sounds/objects/drop_thump1", "sounds/objects/drop_thump2"}, Bed::Level, 6},
      {"cannonBall", "bounce", {"sounds/cannon/bounce1"}, Bed::Level, 6},
      {"redBomb", "bounce", {"sounds/cannon/bounce2"}, Bed::Level, 6},
      {"plank", "drop", {"sounds/objects/plank_land"}, Bed::Level, 6},
      {"crate", "drop", {"sounds/objects/crate_land"}, Bed::Level, 6},
      {"barrel", "drop", {"sounds/objects/drop_thump1"}, Bed::Level, 6},
      {"batut", "", {"sounds/objects/batut_boing"}, Bed::Level, 6},
      {"levelButton", "", {"sounds/objects/button_click"}, Bed::Level, 6},
      {"sawSoundTrigger", "", {"sounds/hazards/saw_swish"}, Bed::Level, 6},
      {"press", "movingSound", {"sounds/hazards/press_down", "sounds/hazards/press_up"}, Bed::Level, 6},
      {"mechanism", "sawSound", {"sounds/objects/mechanism_saw"}, Bed::Level, 6},
      {"mechanism", "bulkSound", {"sounds/objects/mechanism_bulk1", "sounds/objects/mechanism_bulk2"}, Bed::Level, 6},
      {"mechanism", "bonesSound", {"sounds/objects/mechanism_bones"}, Bed::Level, 6},
      // Voices, loops and ticks: over the music, not over the game.
      {"monster1",
       "voice",
       {"sounds/monsters/scare1", "sounds/monsters/scare2", "sounds/monsters/idle1", "sounds/monsters/idle2",
        "sounds/monsters/laugh"},
       Bed::Level,
       3},
      {"cannonBall", "", {"sounds/cannon/fuse"}, Bed::Level, 3},
      {"motor", "", {"sounds/objects/motor_loop"}, Bed::Level, 3},
      {"level/Fire", "", {"sounds/hazards/fire"}, Bed::Level, 0},
      {"levelUI", "Sounds", {"sounds/ui/countdown", "sounds/ui/countdownFinal"}, Bed::Level, 3},
      {"level/InterfaceSounds", "", {"sounds/ui/click"}, Bed::Menu, 3},
      // The night's ambience lies under the music.
      {"level/Ambient", "", {"sounds/ambient/night_1"}, Bed::Level, -2},
      // The music stops for the win: the jingles and the sunrise play alone.
      {"level/WinSound", "", {"sounds/jingles/win"}, Bed::None, 0},
      {"level/sun", "", {"sounds/ambient/sunrise"}, Bed::None, 0},
      {"winPanel",
       "Sounds",
       {"sounds/jingles/scull1", "sounds/jingles/scull2", "sounds/jingles/scull3", "sounds/jingles/medal",
        "sounds/jingles/boss_scull1", "sounds/jingles/boss_scull2", "sounds/jingles/boss_scull3",
        "sounds/jingles/boss_medal"},
       Bed::None,
       0},
  };
  const double levelBed = BedLoudness({"sounds/music/level", "sounds/music/boss"});
  const double menuBed = BedLoudness({"sounds/music/mainMenu"});
  for (const Row& row : rows) {
    for (const std::string& clip : row.clips) {
      SCOPED_TRACE(clip + " on " + row.object + (row.child.empty() ? "" : "/" + row.child));
      const engine::AudioSource* source = SourceAt(row.object, row.child);
      ASSERT_NE(source, nullptr);
      const Mixed m = Measure(clip, *source);
      EXPECT_LT(m.Peak(), -1.0) << "clips after the mix";
      if (row.bed == Bed::None) continue;
      const double over = m.Loudness() - (row.bed == Bed::Level ? levelBed : menuBed);
      if (row.margin < 0) {
        EXPECT_LE(over, row.margin) << "sits " << over << " dB over the music";
      } else {
        EXPECT_GE(over, row.margin) << "sits only " << over << " dB over the music";
      }
    }
  }
  for (engine::SceneObject* o : made_)
    engine().Destroy(o);
}

}  // namespace
