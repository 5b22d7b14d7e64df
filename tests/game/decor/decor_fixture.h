#pragma once
// What the decor tests share: a headless game on the game's own content with a level running (a level controller
// that only publishes itself), props made from the game's decor templates, and a log of each prop's performances
// as an onlooker sees them: when its clip starts and stops playing, which sequence, for how many cycles, where the
// prop stood and how often its sound source started.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/scene/field_types.h"
#include "game/clips/animation_movie_clip_controller.h"
#include "game/decor/decor_animation_controller.h"
#include "tests/support/engine_harness.h"
#include "tests/support/quiet_level.h"

namespace decor_test {

using testing_support::kFrame;

// A delayed call fires in the first frame at or after its time, and the log sees it at the end of that frame.
constexpr double kTolerance = 2 * kFrame;
using testing_support::kSecond;

struct Performance {
  double start = 0;
  double end = -1;  // still playing
  std::string sequence;
  int frames = 0;  // of the sequence
  engine::Vec3 position;
  int soundPlays = 0;
  // Whole cycles the play lasted, from its first step to its last (one step a frame of the clip).
  int Cycles(float delayBetweenFrames) const {
    return static_cast<int>(std::lround((end - start + delayBetweenFrames) / (frames * delayBetweenFrames)));
  }
};

// Watches one prop frame by frame; call Sample after every frame.
class PerformanceLog {
 public:
  explicit PerformanceLog(game::DecorAnimationController& prop) : prop_(&prop) {}

  std::vector<Performance> performances;
  int idleSoundPlays = 0;  // sounds started while the prop was not performing

  void Sample(double now) {
    game::DecorAnimationController* prop = prop_.get();
    game::AnimationMovieClipController* player = prop ? prop->GetAnimationOfMovieClip() : nullptr;
    const bool playing = player && player->isPlaying;
    const uint64_t serial = SoundSerial();
    const int newPlays = static_cast<int>(serial - lastSerial_);
    lastSerial_ = serial;
    if (playing && !wasPlaying_) {
      Performance p;
      p.start = now;
      p.sequence = SequenceShown(*player);
      p.frames = player->animationLenght;
      p.position = prop->transform().position();
      performances.push_back(p);
    }
    if (playing || wasPlaying_) {
      performances.back().soundPlays += newPlays;
    } else {
      idleSoundPlays += newPlays;
    }
    if (!playing && wasPlaying_) performances.back().end = now;
    wasPlaying_ = playing;
  }

  // The name of the sequence the player is stepping through.
  static std::string SequenceShown(const game::AnimationMovieClipController& player) {
    if (!player.sequenceArray) return {};
    for (const auto& [name, sequence] : *player.sequenceArray) {
      if (&sequence._frames == player.animationFrameArray) return name;
    }
    return {};
  }

 private:
  uint64_t SoundSerial() const {
    const game::DecorAnimationController* prop = prop_.get();
    const engine::AudioSource* source = prop ? prop->audioSourceDecor.get() : nullptr;
    return source ? source->playSerial() : 0;
  }
  engine::Ref<game::DecorAnimationController> prop_;
  bool wasPlaying_ = false;
  uint64_t lastSerial_ = 0;
};

class DecorTest : public ::testing::Test {
 protected:
  explicit DecorTest(bool inALevel = true) {
    if (inALevel) level_ = &engine().world().CreateObject("level").AddComponent<testing_support::QuietLevel>();
  }

  engine::Engine& engine() { return harness_.engine(); }
  double Now() { return engine().time().time; }

  // An instance of a game template, not yet started: fields set now count.
  template <class T = game::DecorAnimationController>
  T& Make(const std::string& templateName, engine::Vec3 pos = {}) {
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{templateName}, pos, 0.0f);
    EXPECT_NE(o, nullptr) << templateName;
    T* component = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << templateName;
    return *component;
  }

  // Steps the frames, sampling every log after each.
  void Run(double seconds, std::vector<PerformanceLog*> logs) {
    const int frames = static_cast<int>(std::lround(seconds * kSecond));
    for (int i = 0; i < frames; ++i) {
      harness_.Step();
      for (PerformanceLog* log : logs)
        log->Sample(Now());
    }
  }

  testing_support::EngineHarness harness_;
  testing_support::QuietLevel* level_ = nullptr;
};

}  // namespace decor_test
