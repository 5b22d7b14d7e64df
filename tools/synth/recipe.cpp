#include "tools/synth/recipe.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace synth {

namespace {

using nlohmann::json;

// Reads one JSON object, checking each key it is asked for and, at the end, that no key was left unread.
class Reader {
 public:
  Reader(const json& j, std::string file, std::string where)
      : j_(j), file_(std::move(file)), where_(std::move(where)) {
    if (!j_.is_object()) Fail("expected an object");
  }

  [[noreturn]] void Fail(const std::string& what, const std::string& key = {}) const {
    std::string at = where_;
    if (!key.empty()) at += (at.empty() ? "" : ".") + key;
    throw RecipeError(file_ + (at.empty() ? "" : ": " + at) + ": " + what);
  }

  const json* Find(const std::string& key) {
    read_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  double Number(const std::string& key, double fallback, double lo, double hi) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail("expected a number", key);
    const double d = v->get<double>();
    if (!(d >= lo && d <= hi)) {
      Fail(v->dump() + " is out of range [" + Format(lo) + ", " + Format(hi) + "]", key);
    }
    return d;
  }
  std::optional<double> OptionalNumber(const std::string& key, double lo, double hi) {
    if (!j_.contains(key)) {
      read_.insert(key);
      return std::nullopt;
    }
    return Number(key, 0, lo, hi);
  }
  bool Bool(const std::string& key, bool fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail("expected true or false", key);
    return v->get<bool>();
  }
  std::string String(const std::string& key, const std::string& fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail("expected a string", key);
    return v->get<std::string>();
  }
  Reader Object(const std::string& key) {
    const json* v = Find(key);
    return Reader(v ? *v : Empty(), file_, Join(key));
  }
  bool Has(const std::string& key) const { return j_.contains(key); }
  const json* List(const std::string& key) {
    const json* v = Find(key);
    if (v && !v->is_array()) Fail("expected a list", key);
    return v;
  }
  std::string Join(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
  const std::string& file() const { return file_; }

  // Every key of the object must have been asked for: a misspelt key would otherwise pass silently.
  void Done() const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      if (!read_.contains(it.key())) Fail("unknown key \"" + it.key() + "\"");
    }
  }

 private:
  static const json& Empty() {
    static const json empty = json::object();
    return empty;
  }
  static std::string Format(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
  }
  const json& j_;
  std::string file_, where_;
  std::set<std::string> read_;
};

Wave ParseWave(Reader& r) {
  const std::string name = r.String("wave", "sine");
  if (name == "sine") return Wave::Sine;
  if (name == "triangle") return Wave::Triangle;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  r.Fail("unknown wave \"" + name + "\" (sine, triangle, square, saw, noise)", "wave");
}

std::optional<double> TokenFrequency(const std::string& token) {
  if (auto hz = NoteFrequency(token)) return hz;
  char* end = nullptr;
  const double hz = std::strtod(token.c_str(), &end);
  if (end != token.c_str() && *end == '\0' && hz > 0 && hz < 24000) return hz;
  return std::nullopt;
}

// A pattern's tokens become notes: each token takes one step; "-" makes the notes before it one step longer.
void ParsePattern(Reader& r, Voice& voice, const std::string& where) {
  const double at = r.Number("at", 0, 0, 1e6);
  const double step = r.Number("step", 1, 1e-3, 1e3);
  const int repeat = static_cast<int>(r.Number("repeat", 1, 1, 1000));
  const double velocity = r.Number("velocity", 1, 0, 1);
  const std::string pattern = r.String("pattern", "");
  if (pattern.empty()) r.Fail("a sequence needs a \"pattern\"", "pattern");
  r.Done();
  std::vector<std::string> tokens;
  std::istringstream in(pattern);
  for (std::string t; in >> t;)
    tokens.push_back(t);
  for (int rep = 0; rep < repeat; ++rep) {
    const double start = at + rep * step * static_cast<double>(tokens.size());
    size_t sounding = 0;  // notes of the token that is still held
    for (size_t i = 0; i < tokens.size(); ++i) {
      const std::string& t = tokens[i];
      const double when = start + step * static_cast<double>(i);
      if (t == "-") {
        if (i == 0 && rep == 0) throw RecipeError(r.file() + ": " + where + ": a pattern cannot start with \"-\"");
        for (size_t k = voice.notes.size() - sounding; k < voice.notes.size(); ++k)
          voice.notes[k].beats += step;
        continue;
      }
      sounding = 0;
      if (t == ".") continue;
      std::istringstream chord(t);
      for (std::string part; std::getline(chord, part, '+');) {
        auto hz = TokenFrequency(part);
        if (!hz) {
          throw RecipeError(r.file() + ": " + where + ": \"" + part + "\" in token " + std::to_string(i + 1) +
                            " is not a note, a frequency, \"-\" or \".\"");
        }
        voice.notes.push_back({when, step, *hz, velocity});
        ++sounding;
      }
    }
  }
}

Voice ParseVoice(Reader& r) {
  Voice v;
  v.name = r.String("name", "");
  v.wave = ParseWave(r);
  v.gain = r.Number("gain", 1, 0, 10);
  v.pan = r.Number("pan", 0, -1, 1);
  v.detune = r.Number("detune", 0, -1200, 1200);
  {
    Reader e = r.Object("envelope");
    v.envelope.attack = e.Number("attack", v.envelope.attack, 0, 60);
    v.envelope.decay = e.Number("decay", v.envelope.decay, 0, 60);
    v.envelope.sustain = e.Number("sustain", v.envelope.sustain, 0, 1);
    v.envelope.release = e.Number("release", v.envelope.release, 0, 60);
    e.Done();
  }
  if (r.Has("sweep")) {
    Reader s = r.Object("sweep");
    v.sweepSemitones = s.Number("semitones", 0, -96, 96);
    v.sweepTime = s.Number("time", 0.1, 1e-4, 60);
    s.Done();
  }
  if (r.Has("vibrato")) {
    Reader s = r.Object("vibrato");
    v.vibratoRate = s.Number("rate", 5, 0, 100);
    v.vibratoCents = s.Number("cents", 10, 0, 1200);
    s.Done();
  }
  v.lowpass = r.OptionalNumber("lowpass", 10, 22000);
  if (r.Has("echo")) {
    Reader s = r.Object("echo");
    v.echoTime = s.Number("time", 0.5, 1e-3, 64);
    v.echoFeedback = s.Number("feedback", 0.3, 0, 0.95);
    v.echoMix = s.Number("mix", 0.3, 0, 1);
    s.Done();
  }
  if (const json* notes = r.List("notes")) {
    for (size_t i = 0; i < notes->size(); ++i) {
      Reader n((*notes)[i], r.file(), r.Join("notes[" + std::to_string(i) + "]"));
      Note note;
      note.at = n.Number("at", 0, 0, 1e6);
      note.beats = n.Number("beats", 1, 0, 1e6);
      note.velocity = n.Number("velocity", 1, 0, 1);
      const json* name = n.Find("note");
      if (!name) n.Fail("a note needs \"note\" (a name such as \"A4\" or a frequency in Hz)");
      if (name->is_number()) {
        note.hz = name->get<double>();
        if (!(note.hz > 0 && note.hz < 24000)) n.Fail(name->dump() + " Hz is not an audible frequency", "note");
      } else if (auto hz = name->is_string() ? TokenFrequency(name->get<std::string>()) : std::nullopt) {
        note.hz = *hz;
      } else {
        n.Fail(name->dump() + " is not a note name or a frequency", "note");
      }
      n.Done();
      v.notes.push_back(note);
    }
  }
  if (const json* sequences = r.List("sequences")) {
    for (size_t i = 0; i < sequences->size(); ++i) {
      const std::string where = r.Join("sequences[" + std::to_string(i) + "]");
      Reader s((*sequences)[i], r.file(), where);
      ParsePattern(s, v, where);
    }
  }
  if (v.notes.empty()) r.Fail("a voice needs \"notes\" or \"sequences\"");
  r.Done();
  return v;
}

}  // namespace

std::optional<double> NoteFrequency(const std::string& name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= name.size()) return std::nullopt;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  const int octave = (negative ? -1 : 1) * (name[i] - '0');
  const int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Recipe ParseRecipe(const nlohmann::json& j, const std::string& file) {
  Reader r(j, file, "");
  Recipe recipe;
  recipe.sampleRate = static_cast<int>(r.Number("sampleRate", 44100, 8000, 192000));
  recipe.channels = static_cast<int>(r.Number("channels", 1, 1, 2));
  recipe.tempo = r.Number("tempo", 60, 1, 1000);
  recipe.length = r.OptionalNumber("length", 1e-3, 1e5);
  recipe.loop = r.Bool("loop", false);
  recipe.peak = r.Number("peak", 0.8, 0.01, 1);
  recipe.seed = static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0));
  if (recipe.loop && !recipe.length) r.Fail("a looping sound needs a \"length\" (in beats)", "length");
  const json* voices = r.List("voices");
  if (!voices || voices->empty()) r.Fail("a recipe needs at least one voice in \"voices\"");
  for (size_t i = 0; i < voices->size(); ++i) {
    Reader v((*voices)[i], file, "voices[" + std::to_string(i) + "]");
    recipe.voices.push_back(ParseVoice(v));
  }
  r.Done();
  return recipe;
}

Recipe LoadRecipe(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw RecipeError(file.string() + ": cannot open the recipe");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) throw RecipeError(file.string() + ": not valid JSON");
  return ParseRecipe(j, file.string());
}

}  // namespace synth
