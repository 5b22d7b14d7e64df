#pragma once
// The fixture scene "shot" (tests/fixtures/render/content): a camera of size 5 at the origin over a 1920x1080
// screen, an 8x8 texture of four coloured quadrants drawn plain, turned a quarter, mirrored by a negative scale and
// half transparent, hidden sprites, and overlapping pairs that only the sorting rules tell apart. The table says
// what a player must see at points of the world; every test that draws the scene checks it.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_harness.h"

namespace render_test {

inline const std::filesystem::path kContent = GRUMBLENOOK_FIXTURES_DIR "/render/content";

struct Rgb {
  int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBack{32, 32, 32};

struct Sample {
  const char* what;
  engine::Vec2 world;
  Rgb expected;
};

// Quadrant centres are a quarter unit from a one-unit sprite's middle.
inline const Sample kShotSamples[] = {
    {"plain, top left", {-6.25f, 2.25f}, kRed},
    {"plain, top right", {-5.75f, 2.25f}, kGreen},
    {"plain, bottom left", {-6.25f, 1.75f}, kBlue},
    {"plain, bottom right", {-5.75f, 1.75f}, kWhite},
    {"turned a quarter, top left", {-3.25f, 2.25f}, kGreen},
    {"turned a quarter, top right", {-2.75f, 2.25f}, kWhite},
    {"turned a quarter, bottom left", {-3.25f, 1.75f}, kRed},
    {"turned a quarter, bottom right", {-2.75f, 1.75f}, kBlue},
    {"mirrored, top left", {-0.25f, 2.25f}, kGreen},
    {"mirrored, top right", {0.25f, 2.25f}, kRed},
    {"mirrored, bottom left", {-0.25f, 1.75f}, kWhite},
    {"mirrored, bottom right", {0.25f, 1.75f}, kBlue},
    {"half-transparent green over white", {3.0f, 2.0f}, {128, 255, 128}},
    {"disabled renderer", {6.0f, 2.0f}, kBack},
    {"inactive object", {6.0f, -2.0f}, kBack},
    {"a later layer beats a higher order", {-6.0f, -2.0f}, kRed},
    {"a higher order beats a later object", {-3.0f, -2.0f}, kBlue},
    {"equal keys: the later object on top", {0.0f, -2.0f}, kBlue},
    {"an earlier layer stays below whatever its order", {3.0f, -2.0f}, kRed},
    {"background between sprites", {0.0f, 0.0f}, kBack},
    // Texel-exact edges: the quadrants meet in the middle and the plain sprite spans x -6.5..-5.5.
    {"plain, just right of the middle", {-5.98f, 2.25f}, kGreen},
    {"plain, just below the middle", {-6.25f, 1.98f}, kBlue},
    {"mirrored, just right of the middle", {0.02f, 2.25f}, kRed},
    {"just inside the plain sprite's left edge", {-6.49f, 2.0f}, kRed},
    {"just outside the plain sprite's left edge", {-6.51f, 2.0f}, kBack},
};

// The logical screen point of a world point in the fixture's view.
inline engine::Vec2 ScreenOf(engine::Vec2 world) {
  engine::CameraView view;
  view.orthographicSize = 5;
  return view.WorldToScreen(world);
}

inline ::testing::AssertionResult Near(const std::string& what, Rgb got, Rgb expected) {
  const int tolerance = 2;  // rounding of the blend
  if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
      std::abs(got.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": got (" << got.r << ", " << got.g << ", " << got.b
                                       << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ")";
}

// A pixel of a picture at a logical screen point (origin bottom-left, y up).
inline Rgb PixelAt(SDL_Surface* picture, engine::Vec2 screen) {
  const int x = static_cast<int>(std::floor(screen.x));
  const int y = picture->h - 1 - static_cast<int>(std::floor(screen.y));
  Uint32 value = 0;
  SDL_LockSurface(picture);
  const auto* row = static_cast<const uint8_t*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch;
  std::memcpy(&value, row + x * picture->format->BytesPerPixel, picture->format->BytesPerPixel);
  SDL_UnlockSurface(picture);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, picture->format, &r, &g, &b);
  return {r, g, b};
}

// Checks a PNG of the scene against the table.
inline void ExpectShotPicture(const std::filesystem::path& png) {
  SDL_Surface* picture = IMG_Load(png.c_str());
  ASSERT_NE(picture, nullptr) << png << ": " << IMG_GetError();
  EXPECT_EQ(picture->w, 1920);
  EXPECT_EQ(picture->h, 1080);
  if (picture->w == 1920 && picture->h == 1080) {
    for (const Sample& s : kShotSamples)
      EXPECT_TRUE(Near(s.what, PixelAt(picture, ScreenOf(s.world)), s.expected));
  }
  SDL_FreeSurface(picture);
}

inline testing_support::HarnessOptions FixtureOptions() {
  testing_support::HarnessOptions o;
  o.content = kContent;
  o.registerGameComponents = false;
  return o;
}

// A harness on the fixture content with the drawing components and a headless renderer.
struct RenderHarness {
  testing_support::EngineHarness harness{FixtureOptions()};
  engine::Renderer& renderer;
  RenderHarness() : renderer(engine::AddHeadlessRenderer(harness.engine())) {
    engine::RegisterRenderComponents(harness.engine().registry());
  }
  engine::Engine& engine() { return harness.engine(); }
  Rgb Pixel(engine::Vec2 world) const {
    const engine::Color c = renderer.ReadPixel(ScreenOf(world));
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
  }
};

}  // namespace render_test
