#pragma once
// A sound recipe: the JSON a designer writes (content/sounds/**/*.json) to describe a sound that the
// synthesiser turns into a WAV file at build time, so every sound of the game is made here from text we own.
//
//   {"sampleRate": 44100, "channels": 2, "tempo": 70, "length": 32, "loop": true, "peak": 0.8, "seed": 1,
//    "voices": [{
//       "name": "pad", "wave": "triangle", "gain": 0.4, "pan": -0.3, "detune": 6,
//       "envelope": {"attack": 1.5, "decay": 1, "sustain": 0.7, "release": 2},
//       "sweep": {"semitones": -12, "time": 0.04}, "vibrato": {"rate": 4.5, "cents": 12},
//       "lowpass": 1800, "echo": {"time": 0.75, "feedback": 0.4, "mix": 0.3},
//       "notes": [{"at": 0, "note": "A3", "beats": 8, "velocity": 0.8}],
//       "sequences": [{"at": 8, "step": 0.5, "repeat": 2, "pattern": "A4 C5 E5 - . A4+E5 -"}]}]}
//
// Times of notes (at, beats, step, length, echo time) are in beats of "tempo" (default 60, so a beat is a
// second, which suits one-shot sounds); envelope, sweep and vibrato times are in seconds, because they shape
// a sound rather than place it. A pattern is one token per step: a note ("A3", "C#4", "Bb2"), a frequency in
// Hz ("1800"), a chord ("A3+C4+E4"), "-" to hold the previous token one more step, or "." for a rest. Waves:
// sine, triangle, square, saw, noise. "length" defaults to the end of the last release; a looping sound wraps
// everything that rings past its end back onto its start, so the file repeats without a seam. Parsing checks
// every key: a mistake is a ContentError naming the file, the place and the key ("voices[1].notes[3]: \"note\" ...").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
  double attack = 0.005;  // seconds from 0 to full level
  double decay = 0.0;     // seconds from full level down to sustain
  double sustain = 1.0;   // level held until the note's beats are over
  double release = 0.05;  // seconds from the held level down to 0 after the note
};

struct Note {
  double at = 0;     // beats
  double beats = 1;  // how long the note is held
  double hz = 440;
  double velocity = 1;
};

struct Voice {
  std::string name;
  Wave wave = Wave::Sine;
  double gain = 1;
  double pan = 0;     // -1 left .. 1 right
  double detune = 0;  // cents
  Envelope envelope;
  double sweepSemitones = 0;  // pitch glide at the start of each note
  double sweepTime = 0;       // seconds
  double vibratoRate = 0;     // Hz
  double vibratoCents = 0;
  std::optional<double> lowpass;  // Hz
  double echoTime = 0;            // beats
  double echoFeedback = 0;
  double echoMix = 0;
  std::vector<Note> notes;
};

struct Recipe {
  int sampleRate = 44100;
  int channels = 1;
  double tempo = 60;
  std::optional<double> length;  // beats
  bool loop = false;
  double peak = 0.8;
  uint32_t seed = 1;
  std::vector<Voice> voices;

  double SecondsPerBeat() const { return 60.0 / tempo; }
};

// Throws ContentError naming `file` (used only in messages).
Recipe ParseRecipe(const nlohmann::json& json, const std::string& file);
Recipe LoadRecipe(const std::filesystem::path& file);

// "A4" = 440 Hz, "C#4", "Db4", "Bb2"; nullopt for anything else.
std::optional<double> NoteFrequency(const std::string& name);

}  // namespace synth
