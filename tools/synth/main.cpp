// grumblenook-synth: turns one sound recipe into a WAV file, or reports how loud recipes are.
//
//   grumblenook-synth RECIPE.json OUT.wav
//   grumblenook-synth --levels RECIPE.json...
//
// The build runs it once per recipe in content/sounds/ and writes the files under <build>/generated/sounds/,
// keeping each recipe's path: "sounds/ui/click" is content/sounds/ui/click.json made into
// generated/sounds/ui/click.wav. A bad recipe stops with a message naming the file and the key, and leaves no
// output behind (a half-written sound would look like a good one to the next build).
//
// --levels renders each recipe without writing it and prints one line per sound: its length, peak, rms and
// loudness (loudness.h), the last two as the loudest 0.4 s and as the average over the whole sound. These are the
// file's own levels; the game plays each sound at its source's volume times its mixer group's gain, which the mix
// test (tests/game/level/sound_mix_test.cpp) adds on top.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <sndfile.h>

#include "engine/core/content_error.h"
#include "tools/synth/loudness.h"
#include "tools/synth/recipe.h"
#include "tools/synth/synth.h"

namespace {

bool WriteWav(const std::filesystem::path& file, const synth::Recipe& recipe, const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = recipe.sampleRate;
  info.channels = recipe.channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
  if (!sf) {
    std::fprintf(stderr, "grumblenook-synth: cannot write %s (%s)\n", file.string().c_str(), sf_strerror(nullptr));
    return false;
  }
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(recipe.channels));
  const sf_count_t written = sf_writef_float(sf, samples.data(), frames);
  const int closed = sf_close(sf);
  if (written != frames || closed != 0) {
    std::fprintf(stderr, "grumblenook-synth: cannot write %s (disk full?)\n", file.string().c_str());
    return false;
  }
  return true;
}

// "content/sounds/ui/click.json" from any path of a recipe: "sounds/ui/click", the name the game asks for.
std::string SoundName(const std::string& recipe) {
  std::string name = recipe;
  if (const size_t at = name.rfind("sounds/"); at != std::string::npos) name = name.substr(at);
  if (name.ends_with(".json")) name.resize(name.size() - 5);
  return name;
}

int ReportLevels(int count, char** recipes) {
  std::printf("%-34s %7s %7s %7s %7s %7s %7s\n", "sound", "seconds", "peak", "rms", "loud", "avgRms", "avgLoud");
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    try {
      const synth::Recipe recipe = synth::LoadRecipe(recipes[i]);
      const synth::Levels l = synth::Measure(synth::Render(recipe), recipe.channels, recipe.sampleRate);
      std::printf("%-34s %7.2f %7.1f %7.1f %7.1f %7.1f %7.1f\n", SoundName(recipes[i]).c_str(), l.seconds, l.peak,
                  l.rms, l.loudness, l.averageRms, l.averageLoudness);
    } catch (const engine::ContentError& e) {
      std::fprintf(stderr, "grumblenook-synth: %s\n", e.what());
      ++failed;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "grumblenook-synth: %s: %s\n", recipes[i], e.what());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--levels") return ReportLevels(argc - 2, argv + 2);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: grumblenook-synth RECIPE.json OUT.wav\n       grumblenook-synth --levels RECIPE.json...\n");
    return 2;
  }
  const std::filesystem::path recipeFile = argv[1];
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::remove(out, ec);
  try {
    const synth::Recipe recipe = synth::LoadRecipe(recipeFile);
    const std::vector<float> samples = synth::Render(recipe);
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    // Written beside the target and renamed, so an interrupted build never leaves a truncated sound.
    std::filesystem::path partial = out;
    partial += ".partial";
    if (!WriteWav(partial, recipe, samples)) {
      std::filesystem::remove(partial, ec);
      return 1;
    }
    std::filesystem::rename(partial, out);
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "grumblenook-synth: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumblenook-synth: %s: %s\n", recipeFile.string().c_str(), e.what());
    return 1;
  }
  return 0;
}
