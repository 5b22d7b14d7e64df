#pragma once
// Where the renderer's frames go (engine-internal: includes SDL). Both backends draw with an SDL_Renderer into a
// frame buffer of the logical screen's size; the window backend then shows that buffer letterboxed in its window,
// the headless one keeps it in memory. Screenshots read the frame buffer, so they are the logical size either way.
//
// A backend owns the uploaded copies of textures made on its SDL_Renderer and frees them (and empties their slots)
// before the SDL_Renderer goes, so textures may outlive the backend.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/texture_sdl.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  SDL_Renderer* renderer() const { return renderer_; }

  // Makes the frame buffer (re-made at a new size) the drawing target; false with the reason logged on failure.
  virtual bool BeginFrame(int width, int height) = 0;
  // Shows the frame (window) or finishes it (headless).
  virtual void Present() = 0;
  // A copy of the last frame as an RGBA32 surface the caller frees; nullptr with *error set.
  virtual SDL_Surface* CopyFrame(std::string* error) = 0;
  // One pixel of the last frame (target pixels, origin top-left); false outside it.
  virtual bool ReadPixel(int x, int y, uint8_t rgba[4]) = 0;
  virtual SDL_Window* window() const { return nullptr; }
  virtual void ToggleFullscreen() {}

  // The copy of a texture on this backend, made on first use; nullptr (logged once) when it cannot be made.
  SDL_Texture* Upload(const Texture& texture);

  // SDL's software renderer (headless, or a window on a display without a GPU) samples textured triangles its own
  // way: a triangle whose texels span [a, b) is drawn with texels a .. b-1 stretched over it, so the last texel
  // column and row of every region all but vanish; and two triangles forming a rectangle turned a quarter are drawn
  // as an unrotated copy, mirrored on the diagonal. For it, uploads carry one more column and row (copies of the
  // last ones) so that the texel coordinates can name b+1 and stay inside the texture, and quads are nudged off the
  // pixel grid by a hundredth of a pixel so that they stay triangles.
  bool softwareTexels() const { return software_; }

 protected:
  // Frees every uploaded copy; call before destroying renderer_.
  void ReleaseUploads();

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = true;

 private:
  std::vector<std::weak_ptr<GpuSlot>> uploads_;
  size_t pruneAt_ = 256;
};

// Throws std::runtime_error with SDL's reason.
std::unique_ptr<RenderBackend> MakeHeadlessBackend();
std::unique_ptr<RenderBackend> MakeWindowBackend(const std::string& title, int windowWidth, int windowHeight);

}  // namespace engine
