// The loudness measure the mix is judged by: it reads the broadcast reference right, weights low and high sounds
// as the ear does, counts a short sound against its window, adds a stereo file's sides, and scales with the gain.
#include "tools/synth/loudness.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// `seconds` of a sine of amplitude `amp`, then `silence` seconds of nothing, in `channels` identical channels.
std::vector<float> Sine(double hz, double amp, double seconds, int rate, int channels = 1, double silence = 0) {
  const auto frames = static_cast<size_t>(std::lround((seconds + silence) * rate));
  const auto sounding = static_cast<size_t>(std::lround(seconds * rate));
  std::vector<float> out(frames * static_cast<size_t>(channels), 0.0f);
  for (size_t f = 0; f < sounding; ++f) {
    const auto v = static_cast<float>(amp * std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / rate));
    for (int c = 0; c < channels; ++c)
      out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
  }
  return out;
}

TEST(LoudnessTest, AFullScaleSineReadsTheReferenceAtEveryRate) {
  // The weighting's reference: a 1 kHz sine at full scale in one channel is -3.01 loudness units, its peak 0 dB
  // and its rms -3.01 dB, whatever the rate the filters were designed for.
  for (int rate : {22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    const synth::Levels l = synth::Measure(Sine(1000, 1.0, 2.0, rate), 1, rate);
    EXPECT_NEAR(l.loudness, -3.01, 0.05);
    EXPECT_NEAR(l.rms, -3.01, 0.01);
    EXPECT_NEAR(l.peak, 0.0, 0.01);
    EXPECT_NEAR(l.seconds, 2.0, 1e-6);
  }
}

TEST(LoudnessTest, TheMeasureHearsWhatTheEarHears) {
  const int rate = 44100;
  const synth::Levels held = synth::Measure(Sine(1000, 0.5, 1.0, rate), 1, rate);
  struct Case {
    std::string what;
    synth::Levels levels;
    double loudnessOverHeld, rmsOverHeld;
  };
  const std::vector<Case> cases = {
      // Same rms, but a deep hum is heard quieter and a bright tone louder.
      {"a 60 Hz hum", synth::Measure(Sine(60, 0.5, 1.0, rate), 1, rate), -3.6, 0},
      {"a 4 kHz tone", synth::Measure(Sine(4000, 0.5, 1.0, rate), 1, rate), 3.4, 0},
      // A tenth of a second counts against the whole window: a quarter of its power.
      {"a 0.1 s burst", synth::Measure(Sine(1000, 0.5, 0.1, rate, 1, 0.5), 1, rate), -6.02, -6.02},
      // Both sides of a stereo file reach the ear.
      {"the same in stereo", synth::Measure(Sine(1000, 0.5, 1.0, rate, 2), 2, rate), 3.01, 3.01},
      {"at half the gain", synth::Measure(Sine(1000, 0.25, 1.0, rate), 1, rate), -6.02, -6.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.levels.loudness - held.loudness, c.loudnessOverHeld, 0.3);
    EXPECT_NEAR(c.levels.rms - held.rms, c.rmsOverHeld, 0.05);
  }
}

TEST(LoudnessTest, TheLoudestWindowFindsTheHitAndTheAverageTheBed) {
  const int rate = 22050;
  // Two seconds of a quiet bed with a hit 20 dB louder for half a second in the middle.
  std::vector<float> s = Sine(1000, 0.05, 2.0, rate);
  for (size_t f = static_cast<size_t>(rate * 0.75); f < static_cast<size_t>(rate * 1.25); ++f)
    s[f] *= 10;
  const synth::Levels l = synth::Measure(s, 1, rate);
  EXPECT_NEAR(l.rms, synth::Decibels(0.5) - 3.01, 0.05) << "a whole window inside the hit";
  EXPECT_NEAR(l.peak, synth::Decibels(0.5), 0.01);
  // A quarter of the time at 100 times the power: the average sits 14.3 dB over the bed.
  EXPECT_NEAR(l.averageRms, synth::Decibels(0.05) - 3.01 + 10 * std::log10(0.75 + 0.25 * 100), 0.05);
}

TEST(LoudnessTest, SilenceIsAFloorNotMinusInfinity) {
  const synth::Levels l = synth::Measure(std::vector<float>(1000, 0.0f), 1, 22050);
  for (double v : {l.peak, l.rms, l.loudness, l.averageRms, l.averageLoudness})
    EXPECT_EQ(v, synth::Levels::kSilence);
  EXPECT_EQ(synth::Measure({}, 1, 22050).loudness, synth::Levels::kSilence);
  EXPECT_EQ(synth::Decibels(0), synth::Levels::kSilence);
}

}  // namespace
