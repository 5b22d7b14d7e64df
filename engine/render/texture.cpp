#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/render/texture_sdl.h"

namespace engine {

namespace {

// Copies any surface into a new RGBA32 one; nullptr (with SDL's reason) when SDL cannot.
SDL_Surface* ToRgba(SDL_Surface* surface, std::string* error) {
  // RGBA32 is SDL's alias for the byte order r, g, b, a in memory, whatever the machine's
  // endianness.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba && error) *error = SDL_GetError();
  // A converted surface keeps the source's blend mode; the pixels themselves are what we keep.
  if (rgba) SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
  return rgba;
}

// Takes ownership of the surface: TextureData frees it, so the caller must not.
std::shared_ptr<Texture> Wrap(std::string name, SDL_Surface* rgba, bool missing) {
  auto data = std::make_unique<TextureData>();
  data->name = std::move(name);
  data->surface = rgba;
  data->missing = missing;
  return std::make_shared<Texture>(std::move(data));
}

}  // namespace

Texture::Texture(std::unique_ptr<TextureData> data) : data_(std::move(data)) {}
Texture::~Texture() = default;

const std::string& Texture::name() const {
  return data_->name;
}
int Texture::width() const {
  return data_->surface ? data_->surface->w : 0;
}
int Texture::height() const {
  return data_->surface ? data_->surface->h : 0;
}
bool Texture::missing() const {
  return data_->missing;
}

Color Texture::Texel(int x, int y) const {
  const SDL_Surface* s = data_->surface;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
  // Rows are pitch bytes apart, which may be more than width * 4. With a pitch of 32, texel (3, 2)
  // starts at byte 2 * 32 + 3 * 4 = 76.
  const auto* p = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * 4;
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height, std::span<const uint8_t> rgba) {
  // The signs are tested first because a negative size cast to size_t would become huge. A 2x3
  // texture needs 24 bytes; extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    log::Error("texture \"{}\": {}x{} texels need {} bytes, got {}", name, width, height,
               static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4, rgba.size());
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::Error("texture \"{}\": {}", name, SDL_GetError());
    return nullptr;
  }
  // Copied row by row because the source is tightly packed while the surface's rows may be padded.
  for (int y = 0; y < height; ++y) {
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                static_cast<size_t>(width) * 4);
  }
  return Wrap(std::move(name), s, false);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Texture> {
    if (error) *error = file.string() + ": " + why;
    return nullptr;
  };
  std::error_code ec;
  // The error_code overload makes a filesystem error count as a missing file instead of throwing.
  // A directory is refused here too.
  if (!std::filesystem::is_regular_file(file, ec)) return fail("no such file");
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return fail(SDL_GetError());
  // Only PNG: a file named .png that is something else is a content mistake worth reporting, not guessing at.
  if (!IMG_isPNG(rw)) {
    SDL_RWclose(rw);
    return fail("not a PNG image");
  }
  // The 1 hands rw to SDL_image, which closes it whether or not the load succeeds, so it must not
  // be closed again here.
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
  if (!loaded) return fail(std::string("broken PNG: ") + IMG_GetError());
  std::string why;
  SDL_Surface* rgba = ToRgba(loaded, &why);
  // Freed before the result is checked, so a failed conversion does not leak it.
  SDL_FreeSurface(loaded);
  if (!rgba) return fail("cannot convert its pixels: " + why);
  return Wrap(std::move(name), rgba, false);
}

std::shared_ptr<Texture> Texture::Missing(std::string name, int width, int height) {
  // Clamped so that an empty fallback size still gives a surface with one texel.
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
  // The missing flag is what lets the sprite reader skip its bounds check.
  return Wrap(std::move(name), s, true);
}

std::shared_ptr<Texture> TextureFromSurface(std::string name, SDL_Surface* surface) {
  if (!surface) {
    log::Error("texture \"{}\": no surface", name);
    return nullptr;
  }
  std::string why;
  SDL_Surface* rgba = ToRgba(surface, &why);
  if (!rgba) {
    log::Error("texture \"{}\": cannot convert its pixels: {}", name, why);
    return nullptr;
  }
  return Wrap(std::move(name), rgba, false);
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& contentPath, RectI fallbackSize) {
  if (auto it = textures_.find(contentPath); it != textures_.end()) return it->second;
  std::string error;
  std::shared_ptr<Texture> texture;
  if (auto file = resources_.Find(contentPath)) {
    texture = Texture::LoadPng(*file, contentPath, &error);
  } else {
    error = "no such file in the content folder or the build's generated content";
  }
  if (!texture) {
    log::Error("cannot load texture \"{}\": {}", contentPath, error);
    texture = Texture::Missing(contentPath, fallbackSize.w, fallbackSize.h);
  }
  // Failures are stored as well, so a broken path is logged and read from disk once rather than on
  // each request.
  textures_.emplace(contentPath, texture);
  return texture;
}

}  // namespace engine
