#pragma once
// How loud a sound is, measured the way the mix is judged: so that the level of every sound of the game can be
// read as numbers, and so that a test can hold effects over the music without anyone listening.
//
// Three figures, all in dB relative to full scale (0 dB is a sample at 1.0):
//   - peak: the loudest sample; after the game's gains it must stay under -1 dB, or the device clips;
//   - rms: the loudest 0.4 s of plain signal power;
//   - loudness: the loudest 0.4 s of power after the ear's weighting (a gentle lift above about 1.5 kHz and a cut
//     below about 40 Hz, the usual broadcast "K" weighting), summed over the channels. This is the one to mix by:
//     a low boom and a glass tinkle of the same rms do not sound equally loud, and plain rms would let a deep
//     explosion pass as far louder than it is heard.
// A sound shorter than the window counts as if followed by silence, as a short click sounds quieter than a held
// note of the same level. Silence measures kSilence, never minus infinity. Gains are applied by the caller: adding
// 20 log10(gain) to each figure is exact, as every figure scales with the signal.
#include <vector>

namespace synth {

struct Levels {
  static constexpr double kSilence = -120;

  double seconds = 0;
  double peak = kSilence;
  double rms = kSilence;
  double loudness = kSilence;
  // The same two averaged over the whole sound: for a music bed, what it sits at most of the time.
  double averageRms = kSilence;
  double averageLoudness = kSilence;
};

// The window of rms and loudness, in seconds.
inline constexpr double kLevelWindow = 0.4;

// Interleaved samples, `channels` of them per frame.
Levels Measure(const std::vector<float>& samples, int channels, int sampleRate);

// 20 log10(gain), kSilence for a gain of 0 or less.
double Decibels(double gain);

}  // namespace synth
