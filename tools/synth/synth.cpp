/*
 * Renders a Recipe to interleaved float samples. RenderVoice makes one mono track per voice,
 * summing its notes (oscillator times envelope) and then applying low-pass, echo and gain. Render
 * pans the tracks into a mix, folds a loop's tail back onto its start and scales the result to the
 * recipe's peak. Noise is seeded from the recipe, so rendering it again gives the same noise.
 */
#include "tools/synth/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// An echo is heard until it has fallen this far; past it the tail is cut.
constexpr double kEchoFloor = 1e-3;
constexpr double kMaxTailSeconds = 20;

// xorshift32: tiny, and the same on every platform and compiler, unlike std's distributions.
struct Noise {
  uint32_t state;
  // A state of 0 would stay 0 for good under the shifts below, so a zero seed is replaced.
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 2147483647.5 - 1.0;
  }
};

// Smooths the corners of square and saw waves so their harmonics do not fold back as a hiss (polyBLEP).
double Blep(double t, double dt) {
  // `t` is the phase and `dt` the phase step per sample. The correction runs from -1 to 0 in the
  // sample after the jump and from 0 to 1 in the one before it, and is 0 elsewhere.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Oscillator(Wave wave, double phase, double dt, Noise& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1 - 4 * std::abs(phase - 0.5);
    case Wave::Square: {
      double v = phase < 0.5 ? 1 : -1;
      // The wave rises at phase 0 and falls at 0.5, so the second correction is shifted by half a
      // cycle and subtracted.
      v += Blep(phase, dt);
      v -= Blep(std::fmod(phase + 0.5, 1.0), dt);
      return v;
    }
    case Wave::Saw:
      return 2 * phase - 1 - Blep(phase, dt);
    case Wave::Noise:
      // Phase and step are ignored, so a note's pitch, sweep and vibrato do not change noise.
      return noise.Next();
  }
  return 0;
}

// The level of a note `t` seconds after it starts, held for `gate` seconds.
double EnvelopeAt(const Envelope& e, double t, double gate) {
  auto held = [&](double s) {
    // A zero attack or decay never reaches its division, as the comparison is false first.
    if (s < e.attack) return s / e.attack;
    s -= e.attack;
    if (s < e.decay) return 1 - (1 - e.sustain) * (s / e.decay);
    return e.sustain;
  };
  if (t < gate) return held(t);
  // The release starts from the level reached at the gate, which may lie below sustain: a 1 s
  // attack let go after 0.5 s fades from 0.5, without a jump.
  const double from = held(gate);
  const double after = t - gate;
  if (e.release <= 0 || after >= e.release) return 0;
  return from * (1 - after / e.release);
}

double EchoTail(const Voice& v, double secondsPerBeat) {
  // Without feedback there is a single repeat, one delay long, and the logarithm of 0 is avoided.
  if (v.echoMix <= 0 || v.echoFeedback <= 0) return v.echoMix > 0 ? v.echoTime * secondsPerBeat : 0;
  // Solves feedback^n = floor for n: a feedback of 0.5 needs about 10 repeats, so the tail is
  // about 11 delays.
  const double repeats = std::log(kEchoFloor) / std::log(v.echoFeedback);
  return std::min(kMaxTailSeconds, (repeats + 1) * v.echoTime * secondsPerBeat);
}

std::vector<double> RenderVoice(const Voice& v, const Recipe& r, size_t frames, uint32_t seed) {
  std::vector<double> out(frames, 0.0);
  const double rate = r.sampleRate;
  const double spb = r.SecondsPerBeat();
  Noise noise(seed);
  const double detune = std::pow(2.0, v.detune / 1200.0);
  for (const Note& n : v.notes) {
    const double gate = n.beats * spb;
    const double total = gate + v.envelope.release;
    const auto first = static_cast<size_t>(std::llround(n.at * spb * rate));
    const auto count = static_cast<size_t>(std::ceil(total * rate));
    double phase = 0;
    for (size_t i = 0; i < count && first + i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      double hz = n.hz * detune;
      // The pitch glides evenly in semitones and then stays at the far end: -12 leaves the rest of
      // the note an octave down.
      if (v.sweepSemitones != 0) hz *= std::pow(2.0, v.sweepSemitones * std::min(1.0, t / v.sweepTime) / 12.0);
      if (v.vibratoCents > 0) hz *= std::pow(2.0, v.vibratoCents * std::sin(kTwoPi * v.vibratoRate * t) / 1200.0);
      // Half a cycle per sample is the highest pitch the rate can carry; the cap also keeps the
      // two ranges in Blep from overlapping.
      const double dt = std::min(0.5, hz / rate);
      out[first + i] += Oscillator(v.wave, phase, dt, noise) * EnvelopeAt(v.envelope, t, gate) * n.velocity;
      // The phase is summed step by step rather than computed from `t`, so a changing pitch bends
      // the wave without breaks.
      phase += dt;
      phase -= std::floor(phase);
    }
  }
  if (v.lowpass) {
    // One-pole smoothing factor: 1800 Hz at a rate of 44100 gives about 0.23.
    const double a = 1 - std::exp(-kTwoPi * *v.lowpass / rate);
    double y = 0;
    for (double& s : out) {
      y += a * (s - y);
      s = y;
    }
  }
  if (v.echoMix > 0) {
    // At least one sample, so that the loop below reads only entries of `wet` already filled.
    const auto delay = std::max<size_t>(1, static_cast<size_t>(std::llround(v.echoTime * spb * rate)));
    std::vector<double> wet(frames, 0.0);
    for (size_t i = delay; i < frames; ++i)
      wet[i] = out[i - delay] + v.echoFeedback * wet[i - delay];
    for (size_t i = 0; i < frames; ++i)
      out[i] += v.echoMix * wet[i];
  }
  // The mix is scaled to the peak later, so gain only sets a voice's level against the others.
  for (double& s : out)
    s *= v.gain;
  return out;
}

}  // namespace

std::vector<float> Render(const Recipe& r) {
  const double spb = r.SecondsPerBeat();
  double tail = 0, lastEnd = 0;
  for (const Voice& v : r.voices) {
    tail = std::max(tail, v.envelope.release + EchoTail(v, spb));
    for (const Note& n : v.notes)
      lastEnd = std::max(lastEnd, (n.at + n.beats) * spb + v.envelope.release);
  }
  const double seconds = r.length ? *r.length * spb : lastEnd;
  // At least one frame, as the folding below takes a remainder by this count.
  const auto frames = std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * r.sampleRate)));
  // A loop renders past its end so that what rings on can be folded back onto the start; a one-shot is cut.
  const size_t rendered = r.loop ? frames + static_cast<size_t>(std::ceil(tail * r.sampleRate)) : frames;
  const auto channels = static_cast<size_t>(r.channels);

  std::vector<double> mix(rendered * channels, 0.0);
  for (size_t vi = 0; vi < r.voices.size(); ++vi) {
    const Voice& v = r.voices[vi];
    // Each voice gets its own seed, so two noise voices do not play the same samples.
    const auto track = RenderVoice(v, r, rendered, r.seed * 7919u + static_cast<uint32_t>(vi) + 1);
    // Constant-power pan: a centred voice is as loud as one hard to one side.
    const double angle = (v.pan + 1) * std::numbers::pi / 4;
    // A centred voice gets 1 on both sides and one hard left gets 1.41 and 0, a power of 2 either
    // way. Mono ignores pan.
    const double left = channels == 1 ? 1.0 : std::cos(angle) * std::numbers::sqrt2;
    const double right = std::sin(angle) * std::numbers::sqrt2;
    for (size_t i = 0; i < rendered; ++i) {
      mix[i * channels] += track[i] * left;
      if (channels == 2) mix[i * channels + 1] += track[i] * right;
    }
  }

  // The remainder also wraps a tail longer than the loop itself. With 44100 frames, frame 50000 is
  // added to frame 5900. A one-shot is copied unchanged.
  std::vector<double> folded(frames * channels, 0.0);
  for (size_t i = 0; i < rendered; ++i) {
    for (size_t c = 0; c < channels; ++c)
      folded[(i % frames) * channels + c] += mix[i * channels + c];
  }
  double loudest = 0;
  for (double s : folded)
    loudest = std::max(loudest, std::abs(s));
  // Measured after folding, since the added tail can raise the peak. Silence stays silent instead
  // of dividing by 0.
  const double scale = loudest > 0 ? r.peak / loudest : 0;
  std::vector<float> out(folded.size());
  std::transform(folded.begin(), folded.end(), out.begin(), [&](double s) { return static_cast<float>(s * scale); });
  return out;
}

}  // namespace synth
