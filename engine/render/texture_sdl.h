#pragma once
// The SDL side of a Texture, for engine code only (the renderer's backends, the interface's text): never
// include it from game code or from a public engine header.
//
// A texture's pixels live in an SDL_Surface in RGBA32 (bytes r, g, b, a in memory, straight alpha). The
// backend's uploaded copy is held through a slot that the backend can empty when its SDL_Renderer goes away
// first, so a texture that outlives a renderer never frees a texture SDL has already freed.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/draw_list.h"

namespace engine {

// An uploaded copy of a texture on one SDL_Renderer.
struct GpuSlot {
  SDL_Texture* texture = nullptr;
  SDL_Renderer* owner = nullptr;
  bool failed = false;        // the upload failed on owner: logged once, not retried every frame
  int width = 0, height = 0;  // of the uploaded copy, which may be padded (see RenderBackend::softwareTexels)
  // The padded copy a software texture was made from. SDL's software renderer may go on reading the pixels it
  // was made from after the upload (seen with large textures drawn scaled): they must outlive the texture.
  SDL_Surface* source = nullptr;
  ~GpuSlot() {
    if (texture) SDL_DestroyTexture(texture);
    if (source) SDL_FreeSurface(source);
  }
};

struct TextureData {
  std::string name;
  SDL_Surface* surface = nullptr;  // owned, RGBA32
  bool missing = false;
  std::shared_ptr<GpuSlot> gpu;  // the backend keeps a weak_ptr to empty it first when it closes
  ~TextureData() {
    gpu.reset();
    if (surface) SDL_FreeSurface(surface);
  }
};

// A texture with a copy of the surface's pixels (any format; converted to RGBA32). The caller keeps the
// surface. nullptr when the surface is null or cannot be converted (SDL's error is logged with the name).
std::shared_ptr<Texture> TextureFromSurface(std::string name, SDL_Surface* surface);

}  // namespace engine
