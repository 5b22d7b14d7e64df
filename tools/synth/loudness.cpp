#include "tools/synth/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// A second-order filter section, direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K weighting, designed for the sound's own rate (the published coefficients are for
// 48 kHz only, and most of our sounds are 22.05 or 44.1 kHz).
Biquad Shelf(double rate) {
  constexpr double kGainDb = 3.999843853973347, kHz = 1681.974450955533, kQ = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * kHz / rate);
  const double vh = std::pow(10.0, kGainDb / 20);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / kQ + k * k;
  return {(vh + vb * k / kQ + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / kQ + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / kQ + k * k) / a0};
}

Biquad HighPass(double rate) {
  constexpr double kHz = 38.13547087602444, kQ = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * kHz / rate);
  const double a0 = 1 + k / kQ + k * k;
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / kQ + k * k) / a0};
}

// The loudest mean of `power` over `window` frames (a shorter sound padded with silence), and the mean of it all.
std::pair<double, double> LoudestAndAverage(const std::vector<double>& power, size_t window) {
  double sum = 0;
  for (size_t i = 0; i < std::min(window, power.size()); ++i)
    sum += power[i];
  double loudest = sum;
  for (size_t i = window; i < power.size(); ++i) {
    sum += power[i] - power[i - window];
    loudest = std::max(loudest, sum);
  }
  double total = 0;
  for (double p : power)
    total += p;
  return {loudest / static_cast<double>(window), power.empty() ? 0 : total / static_cast<double>(power.size())};
}

double PowerDecibels(double meanSquare, double offset = 0) {
  return meanSquare > 0 ? std::max(Levels::kSilence, offset + 10 * std::log10(meanSquare)) : Levels::kSilence;
}

}  // namespace

double Decibels(double gain) {
  return gain > 0 ? std::max(Levels::kSilence, 20 * std::log10(gain)) : Levels::kSilence;
}

Levels Measure(const std::vector<float>& samples, int channels, int sampleRate) {
  Levels out;
  if (channels < 1 || sampleRate <= 0) return out;
  const auto ch = static_cast<size_t>(channels);
  const size_t frames = samples.size() / ch;
  out.seconds = static_cast<double>(frames) / sampleRate;

  // Power summed over the channels, as they reach the speakers: the device sends a mono sound to both at half
  // power each, so a mono file counts once and a stereo one counts both its sides.
  std::vector<double> plain(frames, 0.0), weighted(frames, 0.0);
  double peak = 0;
  for (size_t c = 0; c < ch; ++c) {
    Biquad shelf = Shelf(sampleRate), highPass = HighPass(sampleRate);
    for (size_t f = 0; f < frames; ++f) {
      const double s = samples[f * ch + c];
      peak = std::max(peak, std::abs(s));
      plain[f] += s * s;
      const double k = highPass.Step(shelf.Step(s));
      weighted[f] += k * k;
    }
  }
  out.peak = Decibels(peak);
  const auto window = std::max<size_t>(1, static_cast<size_t>(std::lround(kLevelWindow * sampleRate)));
  // The weighting's own offset, so that the figures read as the broadcast loudness unit (LUFS) does.
  constexpr double kWeightingOffset = -0.691;
  const auto [loudestPlain, averagePlain] = LoudestAndAverage(plain, window);
  const auto [loudestWeighted, averageWeighted] = LoudestAndAverage(weighted, window);
  out.rms = PowerDecibels(loudestPlain);
  out.averageRms = PowerDecibels(averagePlain);
  out.loudness = PowerDecibels(loudestWeighted, kWeightingOffset);
  out.averageLoudness = PowerDecibels(averageWeighted, kWeightingOffset);
  return out;
}

}  // namespace synth
