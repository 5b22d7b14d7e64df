// grumblenook-synth: turns one sound recipe into a WAV file.
//
//   grumblenook-synth RECIPE.json OUT.wav
//
// The build runs it once per recipe in content/sounds/ and writes the files under <build>/generated/sounds/,
// keeping each recipe's path: "sounds/ui/click" is content/sounds/ui/click.json made into
// generated/sounds/ui/click.wav. A bad recipe stops with a message naming the file and the key, and leaves no
// output behind (a half-written sound would look like a good one to the next build).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <sndfile.h>

#include "engine/core/content_error.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: grumblenook-synth RECIPE.json OUT.wav\n");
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
