#pragma once
// Helpers for the audio tests: sound files written on the spot with libsndfile, a headless engine with an
// audio system whose settings the test chooses, and clips made from samples in memory.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "tests/support/engine_harness.h"

namespace testing_support {

// Writes frames x channels samples of value(frame, channel) in [-1, 1]; returns false when libsndfile
// refuses.
inline bool WriteSound(const std::filesystem::path& file, int format, int channels, int rate, int frames,
                       const std::function<float(int, int)>& value) {
  std::filesystem::create_directories(file.parent_path());
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
  if (!sf) return false;
  std::vector<float> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c)
      data[static_cast<size_t>(f * channels + c)] = value(f, c);
  }
  const sf_count_t written = sf_writef_float(sf, data.data(), frames);
  sf_close(sf);
  return written == frames;
}

inline float Tone(int frame, int rate, double hz) {
  return static_cast<float>(0.5 * std::sin(2 * M_PI * hz * frame / rate));
}

// A silent mono clip of the given length, at 1000 samples a second (so lengths are exact and clips small).
inline std::shared_ptr<const engine::AudioClip> SilentClip(double seconds, std::string name = "silence") {
  const auto samples = static_cast<size_t>(std::lround(seconds * 1000));
  return std::make_shared<engine::AudioClip>(std::move(name), 1, 1000, std::vector<int16_t>(samples));
}

// The rig's own audio system. Two would be a silent mistake (the engine hands out the first), so an engine
// that already made one stops the test here.
inline engine::AudioSystem& AddAudio(engine::Engine& e, engine::AudioSettings settings) {
  if (e.Get<engine::AudioSystem>()) throw std::logic_error("the engine already has an audio system");
  return e.AddSubsystem<engine::AudioSystem>(e, std::move(settings));
}

// A headless engine on the given content (the engine fixture by default) with an audio system added.
struct AudioRig {
  explicit AudioRig(engine::AudioSettings settings = {},
                    std::filesystem::path content = GRUMBLENOOK_FIXTURES_DIR "/engine/content")
      : h([&] {
          HarnessOptions o;
          o.content = std::move(content);
          o.registerGameComponents = false;
          return o;
        }()),
        audio(AddAudio(h.engine(), std::move(settings))) {}

  // A source on a new object, holding the clip (which does not play until asked: playOnAwake has no clip to
  // play when the source wakes).
  engine::AudioSource& Source(std::shared_ptr<const engine::AudioClip> clip = SilentClip(1.0),
                              engine::AudioGroup group = engine::AudioGroup::GameSounds) {
    auto& s = h.engine().world().CreateObject("source").AddComponent<engine::AudioSource>();
    s.SetOutputGroup(group);
    s.SetClip(std::move(clip));
    return s;
  }
  void Step(int frames = 1) { h.Step(frames); }

  EngineHarness h;
  engine::AudioSystem& audio;
};

}  // namespace testing_support
