/*
 * Turns recipe JSON into a Recipe, checking keys and number ranges on the way so that the renderer
 * can rely on them. LoadRecipe reads the file and hands it to ParseRecipe, which calls ParseVoice
 * for each voice. A voice's "notes" go through ParseNote and its "sequences" through ParsePattern,
 * and both add to the same note list, so nothing after parsing needs to know about patterns. Times
 * stay in the units of the recipe; beats become seconds only when the sound is rendered.
 */
#include "tools/synth/recipe.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/json_reader.h"

namespace synth {

namespace {

using engine::JsonReader;

// A number the recipe may leave out, checked against its range when it is given.
double NumberIn(const JsonReader& r, std::string_view key, double fallback, double lo, double hi) {
  const auto v = r.Find(key);
  return v ? v->NumberIn(lo, hi) : fallback;
}

// Keeps "left out" distinct from any number: without a low-pass the voice is not filtered, and
// without a length the notes decide where the sound ends.
std::optional<double> OptionalNumberIn(const JsonReader& r, std::string_view key, double lo, double hi) {
  const auto v = r.Find(key);
  return v ? std::optional<double>(v->NumberIn(lo, hi)) : std::nullopt;
}

Wave ParseWave(const JsonReader& r) {
  const auto given = r.Find("wave");
  if (!given) return Wave::Sine;
  const std::string name = given->String();
  if (name == "sine") return Wave::Sine;
  if (name == "triangle") return Wave::Triangle;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  // No return follows, so this relies on FailValue never returning.
  given->FailValue("is an unknown wave, \"" + name + "\" (sine, triangle, square, saw, noise)");
}

// Tries a note name first, then a plain number. The whole token must be used up, so "440x" is
// refused, and both ends of the range are excluded.
std::optional<double> TokenFrequency(const std::string& token) {
  if (auto hz = NoteFrequency(token)) return hz;
  char* end = nullptr;
  const double hz = std::strtod(token.c_str(), &end);
  if (end != token.c_str() && *end == '\0' && hz > 0 && hz < 24000) return hz;
  return std::nullopt;
}

// A pattern's tokens become notes: each token takes one step; "-" makes the notes before it one step longer.
void ParsePattern(const JsonReader& r, Voice& voice) {
  r.OnlyKeys({"at", "step", "repeat", "velocity", "pattern"});
  const double at = NumberIn(r, "at", 0, 0, 1e6);
  const double step = NumberIn(r, "step", 1, 1e-3, 1e3);
  // The cast drops a fraction, so a repeat of 2.7 plays twice.
  const int repeat = static_cast<int>(NumberIn(r, "repeat", 1, 1, 1000));
  const double velocity = NumberIn(r, "velocity", 1, 0, 1);
  const std::string pattern = r.StringOr("pattern", "");
  if (pattern.empty()) r.Fail("a sequence needs a \"pattern\"");
  std::vector<std::string> tokens;
  std::istringstream in(pattern);
  for (std::string t; in >> t;)
    tokens.push_back(t);
  for (int rep = 0; rep < repeat; ++rep) {
    // Each repeat starts one whole pattern after the last, rests and holds included: seven tokens
    // of 0.5 beats starting at 8 begin their second pass at 11.5.
    const double start = at + rep * step * static_cast<double>(tokens.size());
    size_t sounding = 0;  // notes of the token that is still held
    for (size_t i = 0; i < tokens.size(); ++i) {
      const std::string& t = tokens[i];
      const double when = start + step * static_cast<double>(i);
      if (t == "-") {
        // Testing the first pass is enough, as every repeat reads the same tokens.
        if (i == 0 && rep == 0) r.Fail("a pattern cannot start with \"-\"");
        // The held notes are the last `sounding` entries of the list, so a hold lengthens a whole
        // chord: "A4+E5 -" with step 0.5 gives two notes of 1 beat. After a rest the count is 0
        // and "-" only lets another step pass.
        for (size_t k = voice.notes.size() - sounding; k < voice.notes.size(); ++k)
          voice.notes[k].beats += step;
        continue;
      }
      sounding = 0;
      if (t == ".") continue;
      std::istringstream chord(t);
      for (std::string part; std::getline(chord, part, '+');) {
        auto hz = TokenFrequency(part);
        // An empty part, as in "A4++E5", is neither a note nor a number and fails here too.
        if (!hz) {
          r.Fail("\"" + part + "\" in token " + std::to_string(i + 1) +
                 " is not a note, a frequency, \"-\" or \".\"");
        }
        voice.notes.push_back({when, step, *hz, velocity});
        ++sounding;
      }
    }
  }
}

Note ParseNote(const JsonReader& n) {
  n.OnlyKeys({"at", "beats", "velocity", "note"});
  Note note;
  note.at = NumberIn(n, "at", 0, 0, 1e6);
  note.beats = NumberIn(n, "beats", 1, 0, 1e6);
  note.velocity = NumberIn(n, "velocity", 1, 0, 1);
  const auto name = n.Find("note");
  if (!name) n.Fail("a note needs \"note\" (a name such as \"A4\" or a frequency in Hz)");
  // A frequency may be a JSON number or a string, so 1800 and "1800" mean the same; both keep to
  // the same limits.
  if (name->json().is_number()) {
    note.hz = name->Number();
    if (!(note.hz > 0 && note.hz < 24000))
      name->FailValue("is " + name->json().dump() + " Hz, not an audible frequency");
  } else if (auto hz = name->json().is_string() ? TokenFrequency(name->String()) : std::nullopt) {
    note.hz = *hz;
  } else {
    // Reached by strings that cannot be read as a pitch and by values that are neither string nor
    // number.
    name->FailValue("is " + name->json().dump() + ", not a note name or a frequency");
  }
  return note;
}

Voice ParseVoice(const JsonReader& r) {
  r.OnlyKeys({"name", "wave", "gain", "pan", "detune", "envelope", "sweep", "vibrato", "lowpass", "echo", "notes",
              "sequences"});
  Voice v;
  v.name = r.StringOr("name", "");
  v.wave = ParseWave(r);
  v.gain = NumberIn(r, "gain", 1, 0, 10);
  v.pan = NumberIn(r, "pan", 0, -1, 1);
  v.detune = NumberIn(r, "detune", 0, -1200, 1200);
  // The fallbacks are the values Envelope already holds, so a partial envelope keeps the struct's
  // defaults for the rest.
  if (const auto e = r.Find("envelope")) {
    e->OnlyKeys({"attack", "decay", "sustain", "release"});
    v.envelope.attack = NumberIn(*e, "attack", v.envelope.attack, 0, 60);
    v.envelope.decay = NumberIn(*e, "decay", v.envelope.decay, 0, 60);
    v.envelope.sustain = NumberIn(*e, "sustain", v.envelope.sustain, 0, 1);
    v.envelope.release = NumberIn(*e, "release", v.envelope.release, 0, 60);
  }
  // Leaving the block out means no sweep. The lower limit on the time keeps the renderer's
  // division by it valid.
  if (const auto s = r.Find("sweep")) {
    s->OnlyKeys({"semitones", "time"});
    v.sweepSemitones = NumberIn(*s, "semitones", 0, -96, 96);
    v.sweepTime = NumberIn(*s, "time", 0.1, 1e-4, 60);
  }
  // An empty block still switches the effect on, at 5 Hz and 10 cents; only leaving it out gives
  // none. The echo block below works the same way.
  if (const auto s = r.Find("vibrato")) {
    s->OnlyKeys({"rate", "cents"});
    v.vibratoRate = NumberIn(*s, "rate", 5, 0, 100);
    v.vibratoCents = NumberIn(*s, "cents", 10, 0, 1200);
  }
  v.lowpass = OptionalNumberIn(r, "lowpass", 10, 22000);
  if (const auto s = r.Find("echo")) {
    s->OnlyKeys({"time", "feedback", "mix"});
    v.echoTime = NumberIn(*s, "time", 0.5, 1e-3, 64);
    // Feedback stays below 1 so that the repeats die away and the length of the echo's tail can be
    // computed.
    v.echoFeedback = NumberIn(*s, "feedback", 0.3, 0, 0.95);
    v.echoMix = NumberIn(*s, "mix", 0.3, 0, 1);
  }
  if (const auto notes = r.Find("notes")) {
    for (const JsonReader& n : notes->Items())
      v.notes.push_back(ParseNote(n));
  }
  if (const auto sequences = r.Find("sequences")) {
    for (const JsonReader& s : sequences->Items())
      ParsePattern(s, v);
  }
  // Checked after both sources are read. A pattern made only of rests adds no notes, so a voice
  // with nothing else fails here.
  if (v.notes.empty()) r.Fail("a voice needs \"notes\" or \"sequences\"");
  return v;
}

}  // namespace

std::optional<double> NoteFrequency(const std::string& name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  // An accidental may carry the value out of 0..11, which the octave sum absorbs: "Cb4" becomes
  // 59, the same as "B3".
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Stops a name that ends after its accidental, such as "A#", before the next character is read.
  if (i >= name.size()) return std::nullopt;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  // Exactly one octave digit must remain. The length is tested first, so "A-" is refused without
  // looking past its end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  const int octave = (negative ? -1 : 1) * (name[i] - '0');
  // For "Bb2" the semitone is 11 - 1 = 10 and the number 3 * 12 + 10 = 46, which is 23 below A4,
  // or about 116.5 Hz.
  const int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Recipe ParseRecipe(const nlohmann::json& j, const std::string& file) {
  const JsonReader r(j, file);
  r.OnlyKeys({"sampleRate", "channels", "tempo", "length", "loop", "peak", "seed", "voices"});
  Recipe recipe;
  recipe.sampleRate = static_cast<int>(NumberIn(r, "sampleRate", 44100, 8000, 192000));
  recipe.channels = static_cast<int>(NumberIn(r, "channels", 1, 1, 2));
  recipe.tempo = NumberIn(r, "tempo", 60, 1, 1000);
  recipe.length = OptionalNumberIn(r, "length", 1e-3, 1e5);
  recipe.loop = r.BoolOr("loop", false);
  recipe.peak = NumberIn(r, "peak", 0.8, 0.01, 1);
  // The upper limit is the largest uint32_t, which a double holds exactly, so the cast cannot
  // overflow.
  recipe.seed = static_cast<uint32_t>(NumberIn(r, "seed", 1, 0, 4294967295.0));
  // The length is the point where the loop wraps, so it cannot be left to the last release.
  if (recipe.loop && !recipe.length) r.Fail("a looping sound needs a \"length\" (in beats)");
  const auto voices = r.Find("voices");
  if (!voices || voices->size() == 0) r.Fail("a recipe needs at least one voice in \"voices\"");
  for (const JsonReader& v : voices->Items())
    recipe.voices.push_back(ParseVoice(v));
  return recipe;
}

Recipe LoadRecipe(const std::filesystem::path& file) {
  return ParseRecipe(engine::ReadJsonFile(file, file.string()), file.string());
}

}  // namespace synth
