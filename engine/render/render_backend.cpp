/*
 * Turns CPU-side textures into SDL textures on demand and supplies the two places a frame can
 * land: an offscreen surface or a window. A frame runs BeginFrame, then draws through renderer()
 * while Upload hands over the textures, then Present; CopyFrame and ReadPixel read the frame
 * buffer afterwards. An uploaded copy sits in a slot that its texture owns and the backend only
 * watches through a weak pointer. Both backends release these copies before destroying their
 * SDL_Renderer, because SDL frees a renderer's textures along with it.
 */
#include "engine/render/render_backend.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

namespace {

// A copy one texel wider and taller, the last column and row repeated (RGBA32 in, RGBA32 out).
SDL_Surface* PadRightAndBottom(SDL_Surface* s) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w + 1, s->h + 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  // The loop runs one row past the source, and min() makes that row read the last real one: a
  // height of 3 reads rows 0, 1, 2, 2. The source must have at least one texel each way.
  for (int y = 0; y <= s->h; ++y) {
    const auto* src =
        static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(std::min(y, s->h - 1)) * s->pitch;
    auto* dst = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch;
    std::memcpy(dst, src, static_cast<size_t>(s->w) * 4);
    std::memcpy(dst + static_cast<ptrdiff_t>(s->w) * 4, src + static_cast<ptrdiff_t>(s->w - 1) * 4, 4);
  }
  return out;
}

}  // namespace

// Reuses the slot from an earlier call when it was made on this renderer, otherwise builds a new
// one and stores it in the texture's data. Callers may read data().gpu after a non-null return, as
// Renderer::Draw does for the uploaded size.
SDL_Texture* RenderBackend::Upload(const Texture& texture) {
  TextureData& data = texture.data();
  if (data.gpu && data.gpu->owner == renderer_) {
    if (data.gpu->texture) return data.gpu->texture;
    // A failed upload is remembered in the slot, so a texture drawn every frame does not retry and
    // log every frame. ReleaseUploads clears the mark.
    if (data.gpu->failed) return nullptr;
  }
  auto slot = std::make_shared<GpuSlot>();
  slot->owner = renderer_;
  if (data.surface) {
    SDL_Surface* upload = data.surface;
    SDL_Surface* padded = nullptr;
    if (software_) {
      padded = PadRightAndBottom(data.surface);
      upload = padded;
    }
    if (upload) {
      slot->texture = SDL_CreateTextureFromSurface(renderer_, upload);
      // This is the uploaded size, not the image's: a 100x50 image padded for software drawing
      // gives 101x51. Texture coordinates have to be divided by it.
      slot->width = upload->w;
      slot->height = upload->h;
    }
    slot->source = padded;
  }
  if (!slot->texture) {
    log::Error("texture \"{}\" cannot be drawn: {}", data.name, data.surface ? SDL_GetError() : "it has no pixels");
    slot->failed = true;
  } else {
    SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_BLEND);
  }
  data.gpu = slot;
  // Forget slots of textures that are gone, now and then, so the list does not grow with every label ever
  // made.
  if (uploads_.size() >= pruneAt_) {
    // The threshold follows the number of live slots, which keeps the scans rare: 200 survivors
    // put the next one at 400 entries, while 100 leave it at the minimum of 256.
    std::erase_if(uploads_, [](const std::weak_ptr<GpuSlot>& w) { return w.expired(); });
    pruneAt_ = std::max<size_t>(256, uploads_.size() * 2);
  }
  uploads_.push_back(slot);
  return slot->texture;
}

void RenderBackend::ReleaseUploads() {
  for (auto& weak : uploads_) {
    // Only slots that a texture still holds can be locked. Clearing their pointer, owner and
    // failure mark makes the next Upload start afresh, even if a new SDL_Renderer happens to get
    // the old address.
    if (auto slot = weak.lock()) {
      if (slot->texture) SDL_DestroyTexture(slot->texture);
      slot->texture = nullptr;
      slot->owner = nullptr;
      slot->failed = false;
    }
  }
  uploads_.clear();
}

namespace {

// Copies four bytes per pixel, so the surface must have a 32-bit format, as the headless frame
// does. Outside the surface, or without one, rgba is left untouched.
bool ReadSurfacePixel(const SDL_Surface* s, int x, int y, uint8_t rgba[4]) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
  Uint32 pixel = 0;
  const auto* p =
      static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * s->format->BytesPerPixel;
  std::memcpy(&pixel, p, sizeof(pixel));
  SDL_GetRGBA(pixel, s->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
  return true;
}

// Draws into an offscreen surface with SDL's software renderer: no display, no video subsystem.
class HeadlessBackend final : public RenderBackend {
 public:
  ~HeadlessBackend() override { Close(); }

  bool BeginFrame(int width, int height) override {
    if (!frame_ || frame_->w != width || frame_->h != height) {
      // The software renderer is bound to the surface it draws into, so a new size replaces both.
      // The uploads go with them and are made again when next drawn.
      Close();
      // ARGB8888 is the format SDL's software blitters are fastest with.
      frame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (frame_) renderer_ = SDL_CreateSoftwareRenderer(frame_);
      if (!frame_ || !renderer_) {
        log::Error("cannot make the {}x{} offscreen frame: {}", width, height, SDL_GetError());
        // Dropping whatever half was made leaves frame_ null, so the next BeginFrame tries again.
        Close();
        return false;
      }
    }
    return true;
  }

  void Present() override {
    // The software renderer queues its work; finish it so the surface holds this frame.
    if (renderer_) SDL_RenderFlush(renderer_);
  }

  SDL_Surface* CopyFrame(std::string* error) override {
    if (!frame_) {
      if (error) *error = "no frame has been drawn";
      return nullptr;
    }
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(frame_, SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy && error) *error = SDL_GetError();
    return copy;
  }

  bool ReadPixel(int x, int y, uint8_t rgba[4]) override { return ReadSurfacePixel(frame_, x, y, rgba); }

 private:
  // The order matters: uploads belong to the renderer, and the renderer draws into frame_. Nulling
  // the pointers lets this run again from the destructor.
  void Close() {
    ReleaseUploads();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = nullptr;
  }

  SDL_Surface* frame_ = nullptr;
};

// A resizable window showing the frame buffer (a target texture) letterboxed, with bars in black.
class WindowBackend final : public RenderBackend {
 public:
  WindowBackend(const std::string& title, int width, int height) {
    // Nothing has been started yet, so this throws directly; later failures go through Fail to
    // undo the earlier steps.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("no display for the window: ") + SDL_GetError());
    videoStarted_ = true;
    // With no display SDL quietly falls back to an invisible offscreen window; a player would see nothing, so
    // that is only taken when asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
      // Fail takes its reason from SDL_GetError, so the message is planted there first.
      SDL_SetError("no display (neither DISPLAY nor WAYLAND_DISPLAY is usable)");
      Fail("cannot open the window");
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) Fail("cannot open the window");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    // No GPU (a virtual display): the software renderer draws the same frames, only slower.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) Fail("cannot draw into the window");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::strcmp(info.name, "software") == 0);
    log::Info("window {}x{}, drawing with SDL's \"{}\" renderer", width, height, info.name ? info.name : "?");
  }

  ~WindowBackend() override { Close(); }

  bool BeginFrame(int width, int height) override {
    if (!frame_ || frameW_ != width || frameH_ != height) {
      // Only the frame texture is replaced on a new size. The renderer stays, and with it the
      // uploaded textures.
      if (frame_) SDL_DestroyTexture(frame_);
      frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
      if (!frame_) {
        log::Error("cannot make the {}x{} frame buffer: {}", width, height, SDL_GetError());
        return false;
      }
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
      frameW_ = width;
      frameH_ = height;
    }
    return SDL_SetRenderTarget(renderer_, frame_) == 0;
  }

  void Present() override {
    if (!frame_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    int outW = 0, outH = 0;
    // The size is asked for on each Present, so a resize or fullscreen switch takes effect on the
    // next frame. A 1920x1080 frame in a 1280x1024 output is scaled by 2/3 to 1280x720, with 152
    // pixels of black above and below.
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Letterbox box = Letterbox::Fit(outW, outH, frameW_, frameH_);
    const SDL_FRect dst{box.offsetX, box.offsetY, static_cast<float>(frameW_) * box.scale,
                        static_cast<float>(frameH_) * box.scale};
    SDL_RenderCopyF(renderer_, frame_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  SDL_Surface* CopyFrame(std::string* error) override {
    if (!frame_) {
      if (error) *error = "no frame has been drawn";
      return nullptr;
    }
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, frameW_, frameH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!copy || !Read(nullptr, copy->pixels, copy->pitch)) {
      if (error) *error = SDL_GetError();
      if (copy) SDL_FreeSurface(copy);
      return nullptr;
    }
    return copy;
  }

  bool ReadPixel(int x, int y, uint8_t rgba[4]) override {
    if (!frame_ || x < 0 || y < 0 || x >= frameW_ || y >= frameH_) return false;
    const SDL_Rect one{x, y, 1, 1};
    // RGBA32 means bytes in r, g, b, a order, so a single pixel with a pitch of 4 fits the
    // caller's array exactly.
    return Read(&one, rgba, 4);
  }

  SDL_Window* window() const override { return window_; }

  void ToggleFullscreen() override {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      log::Warn("cannot switch fullscreen: {}", SDL_GetError());
  }

 private:
  // SDL reads from the current render target, which after Present is the window. The frame is
  // therefore made the target for the read and the former target put back.
  bool Read(const SDL_Rect* rect, void* pixels, int pitch) {
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    const bool ok = SDL_RenderReadPixels(renderer_, rect, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
    SDL_SetRenderTarget(renderer_, before);
    return ok;
  }

  // The reason is copied before Close, whose SDL calls may overwrite it. Close has to be called
  // here because a constructor that throws never runs its destructor.
  [[noreturn]] void Fail(const std::string& what) {
    const std::string why = SDL_GetError();
    Close();
    throw std::runtime_error(what + ": " + why);
  }

  void Close() {
    ReleaseUploads();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }

  SDL_Window* window_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  int frameW_ = 0, frameH_ = 0;
  bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

std::unique_ptr<RenderBackend> MakeWindowBackend(const std::string& title, int windowWidth, int windowHeight) {
  return std::make_unique<WindowBackend>(title, windowWidth, windowHeight);
}

}  // namespace engine
