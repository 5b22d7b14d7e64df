// The game's own sounds, made by the build from the recipes in content/sounds: every recipe has its sound,
// the engine decodes each, each has the shape the game uses it for (a short click, music that loops without a
// seam), and the synthesiser turns a bad recipe away with the file and the key.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AudioRig;
using testing_support::TempDir;

// A sample at -1 dB of full scale.
constexpr int kMinusOneDecibel = 29204;

int MaxAbs(const std::vector<int16_t>& s) {
  int m = 0;
  for (int16_t v : s)
    m = std::max(m, std::abs(static_cast<int>(v)));
  return m;
}

// The biggest step between neighbouring frames of one channel, optionally across the end back to the start.
int BiggestStep(const engine::AudioClip& clip, int channel, bool acrossTheSeam) {
  const auto& s = clip.samples();
  const auto ch = static_cast<size_t>(clip.channels());
  const auto frames = static_cast<size_t>(clip.frames());
  auto at = [&](size_t f) { return static_cast<int>(s[f * ch + static_cast<size_t>(channel)]); };
  if (acrossTheSeam) return std::abs(at(0) - at(frames - 1));
  int biggest = 0;
  for (size_t f = 1; f < frames; ++f)
    biggest = std::max(biggest, std::abs(at(f) - at(f - 1)));
  return biggest;
}

TEST(GeneratedSoundsTest, EveryRecipeHasASoundTheEngineDecodes) {
  AudioRig rig({}, GRUMBLENOOK_CONTENT_DIR);
  const fs::path recipes = fs::path(GRUMBLENOOK_CONTENT_DIR) / "sounds";
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(recipes)) {
    if (entry.path().extension() != ".json") continue;
    ++seen;
    fs::path resource = fs::path("sounds") / fs::relative(entry.path(), recipes);
    resource.replace_extension();
    SCOPED_TRACE(resource.string());
    auto clip = rig.audio.LoadClip(resource.string());
    EXPECT_TRUE(clip->error().empty()) << clip->error();
    EXPECT_FALSE(clip->empty());
    // Sources and groups only ever turn a sound down, so a file that peaks under -1 dB never clips in the mix.
    EXPECT_LT(MaxAbs(clip->samples()), kMinusOneDecibel) << "peaks over -1 dB";
    EXPECT_EQ(rig.audio.FindSound(resource.string())->extension(), ".wav");
  }
  EXPECT_GT(seen, 0) << "no recipes under " << recipes;
}

// The loudness of a channel over `seconds` from frame `from`.
double Rms(const engine::AudioClip& clip, int channel, size_t from, double seconds) {
  const auto& s = clip.samples();
  const auto ch = static_cast<size_t>(clip.channels());
  const auto count = static_cast<size_t>(seconds * clip.sampleRate());
  double sum = 0;
  for (size_t f = from; f < from + count; ++f) {
    const double v = s[f * ch + static_cast<size_t>(channel)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(GeneratedSoundsTest, TheGamesSoundsHaveTheShapesTheGameNeeds) {
  enum Kind { kOnce, kLoop, kBed };  // a bed: a loop of sound without a beat (wind, rain, a flame)
  struct Case {
    std::string path;
    double minSeconds, maxSeconds;
    Kind kind;
  };
  const std::vector<Case> cases = {
      {"sounds/ui/click", 0.01, 0.2, kOnce},
      {"sounds/music/mainMenu", 20, 40, kLoop},
      {"sounds/music/level", 4, 40, kLoop},
      {"sounds/music/boss", 4, 40, kLoop},
      {"sounds/cannon/fuse", 1, 3, kLoop},   // burns for as long as the bomb flies
      {"sounds/hazards/fire", 2, 8, kLoop},  // crackles for as long as the level burns
      {"sounds/objects/motor_loop", 0.5, 4, kLoop},
      {"sounds/ambient/night_1", 16, 30, kBed},
      {"sounds/ambient/night_2", 16, 30, kBed},
      {"sounds/ambient/wind", 16, 30, kBed},
      {"sounds/ambient/rain", 16, 30, kBed},
      {"sounds/ambient/volcano", 16, 30, kBed},
      {"sounds/decor/torch", 2, 8, kBed},
      {"sounds/jingles/win", 2, 5, kOnce},
      {"sounds/explosions/explosion1", 0.5, 3, kOnce},
  };
  AudioRig rig({}, GRUMBLENOOK_CONTENT_DIR);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto clip = rig.audio.LoadClip(c.path);
    ASSERT_FALSE(clip->empty()) << clip->error();
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    EXPECT_GT(MaxAbs(clip->samples()), 32767 / 4) << "loud enough to be heard at full gain";
    EXPECT_LT(MaxAbs(clip->samples()), 32767) << "never clipped";
    if (c.kind == kOnce) continue;
    // Music that rang on past its end was folded back onto its start: going round the loop is no bigger a
    // step than the music itself takes anywhere, so there is no click at the seam.
    for (int ch = 0; ch < clip->channels(); ++ch) {
      EXPECT_LE(BiggestStep(*clip, ch, true), BiggestStep(*clip, ch, false)) << "channel " << ch;
    }
    if (c.kind != kBed) continue;
    // Nor a dip: a bed that faded in from silence at its start, instead of folding its end onto it, would drop
    // out once a loop. Either side of the seam it is about as loud.
    constexpr double kSide = 0.2;  // seconds
    const auto before = static_cast<size_t>(clip->frames()) - static_cast<size_t>(kSide * clip->sampleRate());
    for (int ch = 0; ch < clip->channels(); ++ch) {
      const double end = Rms(*clip, ch, before, kSide);
      const double start = Rms(*clip, ch, 0, kSide);
      EXPECT_LT(std::max(start, end) / std::min(start, end), 1.5) << "channel " << ch;
    }
  }
}

#ifdef GRUMBLENOOK_SYNTH

struct SynthRun {
  int status;
  std::string errors;
};

SynthRun Synthesise(const fs::path& recipe, const fs::path& out) {
  const fs::path errors = recipe.parent_path() / "errors.txt";
  const std::string command = std::string(GRUMBLENOOK_SYNTH) + " '" + recipe.string() + "' '" + out.string() +
                              "' 2> '" + errors.string() + "'";
  const int status = std::system(command.c_str());
  return {status, testing_support::ReadBytes(errors)};
}

TEST(GeneratedSoundsTest, TheSynthesiserRejectsABadRecipeNamingTheFileAndTheKey) {
  const std::string note = R"("notes": [{"note": "A4"}])";
  struct Case {
    std::string recipe, expected;
  };
  const std::vector<Case> cases = {
      {"{\"voices\": [", "not valid JSON"},
      {R"({"voices": []})", "at least one voice"},
      {R"({"tempo": "fast", "voices": [{)" + note + "}]}", "\"tempo\" must be a number"},
      {R"({"voices": [{"wave": "sinus", )" + note + "}]}", "voices[0]: \"wave\" is an unknown wave, \"sinus\""},
      {R"({"voices": [{"gain": -1, )" + note + "}]}", "voices[0]: \"gain\" is -1, outside [0, 10]"},
      {R"({"voices": [{"notes": [{"note": "A4", "beat": 2}]}]})", "voices[0].notes[0]: unknown key \"beat\""},
      {R"({"voices": [{"notes": [{"note": "H4"}]}]})", "voices[0].notes[0]: \"note\" is \"H4\", not a note"},
      {R"({"voices": [{"sequences": [{"pattern": "A4 . Cb4+Q2"}]}]})", "voices[0].sequences[0]: \"Q2\" in token 3"},
      {R"({"voices": [{"envelope": {"attak": 1}, )" + note + "}]}", "voices[0].envelope: unknown key \"attak\""},
      {R"({"loop": true, "voices": [{)" + note + "}]}", "bad.json: a looping sound needs a \"length\""},
      {R"({"voices": [{"wave": "sine"}]})", "voices[0]: a voice needs \"notes\" or \"sequences\""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recipe);
    testing_support::WriteBytes(dir.path() / "bad.json", c.recipe);
    testing_support::WriteBytes(dir.path() / "out.wav", "an older sound");
    const SynthRun run = Synthesise(dir.path() / "bad.json", dir.path() / "out.wav");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find((dir.path() / "bad.json").string() + ": "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.expected), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(dir.path() / "out.wav")) << "a failed build step must not leave a sound behind";
  }
}

TEST(GeneratedSoundsTest, ARecipeMakesTheSameFileEveryTimeWithItsLengthInBeats) {
  TempDir dir;
  // 2 beats at 120 a minute: one second, with noise, so the seed is what keeps it the same.
  testing_support::WriteBytes(dir.path() / "r.json",
                              R"({"tempo": 120, "length": 2, "loop": true, "channels": 2,
      "voices": [{"wave": "noise", "pan": 0.5, "notes": [{"at": 0, "note": 100, "beats": 2}]},
                 {"wave": "saw", "sequences": [{"step": 0.5, "pattern": "A3 - C4+E4 ."}]}]})");
  ASSERT_EQ(Synthesise(dir.path() / "r.json", dir.path() / "a/first.wav").status, 0);
  ASSERT_EQ(Synthesise(dir.path() / "r.json", dir.path() / "a/second.wav").status, 0);
  EXPECT_TRUE(testing_support::HoldsBytes(dir.path() / "a/second.wav",
                                          testing_support::ReadBytes(dir.path() / "a/first.wav")));
  auto clip = engine::AudioClip::Decode(dir.path() / "a/first.wav", "r");
  ASSERT_TRUE(clip->error().empty()) << clip->error();
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 44100);
  EXPECT_DOUBLE_EQ(clip->length(), 1.0);
}

#else

TEST(GeneratedSoundsTest, TheSynthesiserIsPartOfThisBuild) {
  GTEST_SKIP() << "tools/synth is not in this build (add_subdirectory(tools/synth) in the top CMakeLists.txt)";
}

#endif

}  // namespace
