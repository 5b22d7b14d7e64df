#pragma once
// A throw-away content folder and generated folder for the clip tests, an engine over them with the clip components
// registered, and small PNGs made on the spot (each texel's colour from its position, so a test can tell which
// region of a picture a sprite covers).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/component_registry.h"
#include "game/clips/clip_components.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace clip_test {

namespace fs = std::filesystem;

// Texel (x, y) of the test pictures: red grows with x, green with y, so any region is recognisable.
inline engine::Color PictureTexel(int x, int y) {
  return engine::Color::FromBytes(x * 16, y * 16, 200, 255);
}

inline void WritePng(const fs::path& file, int width, int height) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr) << SDL_GetError();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < width; ++x) {
      row[x * 4 + 0] = static_cast<uint8_t>(x * 16);
      row[x * 4 + 1] = static_cast<uint8_t>(y * 16);
      row[x * 4 + 2] = 200;
      row[x * 4 + 3] = 255;
    }
  }
  const int saved = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  ASSERT_EQ(saved, 0) << IMG_GetError();
}

class ClipContent {
 public:
  explicit ClipContent(std::vector<std::string> scenes = {}) {
    content_ = temp_.path() / "content";
    generated_ = temp_.path() / "generated";
    fs::create_directories(content_);
    fs::create_directories(generated_);
    nlohmann::json project = {{"tags", {"Untagged", "MainCamera"}},
                              {"layers", {"Default"}},
                              {"sortingLayers", {"Default", "UI"}},
                              {"scenes", nlohmann::json::array()}};
    // The project needs a first (boot) scene; an empty one does nothing when nobody loads it.
    scenes.insert(scenes.begin(), "empty");
    testing_support::WriteBytes(content_ / "scenes/empty.json", R"({"objects": []})");
    for (const std::string& scene : scenes)
      project["scenes"].push_back("scenes/" + scene + ".json");
    testing_support::WriteBytes(content_ / "project.json", project.dump(2));
  }

  const fs::path& content() const { return content_; }
  const fs::path& generated() const { return generated_; }
  void WriteContent(const std::string& relative, const std::string& bytes) const {
    testing_support::WriteBytes(content_ / relative, bytes);
  }
  void WriteGenerated(const std::string& relative, const std::string& bytes) const {
    testing_support::WriteBytes(generated_ / relative, bytes);
  }

  // The engine; its end empties the clip store, as the game's own does.
  testing_support::EngineHarness& Start() {
    testing_support::HarnessOptions options;
    options.content = content_;
    options.generated = generated_;
    harness_ = std::make_unique<testing_support::EngineHarness>(options);
    auto& registry = harness_->engine().registry();
    if (registry.Find("ImageLoadFromPng") == nullptr) game::RegisterClipComponents(registry);
    return *harness_;
  }
  void Stop() { harness_.reset(); }
  ~ClipContent() { Stop(); }

 private:
  testing_support::TempDir temp_;
  fs::path content_, generated_;
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

}  // namespace clip_test
