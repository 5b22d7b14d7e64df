/*
 * Gathers the frame's sprites and submitted quads into one list, sorts it and paints it through a
 * backend, which is either a window or an offscreen surface. Sprites join and leave through
 * Register and Unregister, other subsystems through the draw source functions. Render picks the
 * camera, collects, sorts, and then draws and presents if a frame is wanted. Textured quads
 * without shear become rotated copies, while flat or sheared ones are batched as triangles.
 * Screenshots and pixel reads go back to the same backend for the last frame.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/window_input.h"
#include "engine/io/resources.h"
#include "engine/io/user_paths.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// Clamping comes first because the cast to a byte would otherwise wrap. 0.5 gives 127.5 and rounds
// to 128, and 2.0 gives 255.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The rectangles count only when clipping is on, so unclipped quads share a batch whatever their
// clipRect holds.
bool SameClip(const DrawQuad& a, const DrawQuad& b) {
  return a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
}

void SetClip(SDL_Renderer* r, const DrawQuad& q, int targetHeight) {
  if (q.clip) {
    const RectI& c = q.clipRect;
    // The clip rectangle is given from its bottom edge with y up, while SDL wants the top edge
    // with y down. On a 1080-high target, y 100 with height 200 starts at 1080 - 300 = 780.
    const SDL_Rect rect{c.x, targetHeight - (c.y + c.h), c.w, c.h};
    SDL_RenderSetClipRect(r, &rect);
  } else {
    SDL_RenderSetClipRect(r, nullptr);
  }
}

struct RotatedRect {
  SDL_FRect rect;  // before the rotation, about its centre
  double angle;    // degrees, clockwise on the target
  SDL_RendererFlip flip;
};

// The unit square under m (target pixels, y down; the square's y runs up the texture) as a copy of a
// rectangle turned about its centre, or nullopt when m shears it.
std::optional<RotatedRect> AsRotatedRect(const Affine2& m) {
  // The columns of m are the images of the square's two sides, so their lengths are the size on
  // the target. A side of zero length has no direction and is refused.
  const float w = std::hypot(m.a, m.b), h = std::hypot(m.c, m.d);
  if (w <= 0 || h <= 0) return std::nullopt;
  // The dot product of the sides is compared relative to their lengths, so the test limits the
  // angle between them and does not depend on the quad's size.
  if (std::fabs(m.a * m.c + m.b * m.d) > 1e-4f * w * h) return std::nullopt;
  const float cx = m.tx + 0.5f * (m.a + m.c), cy = m.ty + 0.5f * (m.b + m.d);
  // Unmirrored, the square's up (its y column) lies a quarter turn anticlockwise of its x column on the
  // target.
  const bool mirrored = m.a * m.d - m.b * m.c > 0;
  // With y down, a positive angle turns clockwise, which is SDL's direction too. A quad mirrored
  // left to right (a = -100, d = -50) comes out as a half turn plus a vertical flip, which is the
  // same picture.
  const double angle = std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846;
  SDL_FRect rect{cx - 0.5f * w, cy - 0.5f * h, w, h};
  if (angle == 0) {
    // Unturned quads snap their edges to whole pixels: tiles laid edge to edge then meet without the one-pixel
    // seam that rounding each quad's corner and size on their own leaves between some of them.
    const float left = std::round(rect.x), top = std::round(rect.y);
    // The size is the difference of the rounded edges. A tile from 10.4 to 20.7 covers 10 to 21,
    // and its neighbour, starting at 20.7, begins at 21; rounding the width of 10.3 to 10 would
    // leave a gap.
    rect = {left, top, std::round(rect.x + w) - left, std::round(rect.y + h) - top};
  }
  return RotatedRect{rect, angle, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE};
}

}  // namespace

// Vertex and index buffers are kept between frames so that drawing does not allocate once they have grown.
struct Renderer::Batch {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

Renderer::Renderer(Engine& engine, RendererOptions options)
    : engine_(engine),
      options_(std::move(options)),
      textures_(engine.resources()),
      batch_(std::make_unique<Batch>()) {
  if (options_.output == RenderOutput::Window) {
    backend_ = MakeWindowBackend(options_.title, options_.windowWidth, options_.windowHeight);
    // The size is looked up when asked for, so resizing needs no notice. The callback uses
    // backend_, which is why the destructor drops windowInput_ first.
    windowInput_ = std::make_unique<WindowInput>(engine_, [this] {
      int w = 0, h = 0;
      if (SDL_Window* window = backend_->window()) SDL_GetWindowSize(window, &w, &h);
      return Vec2{static_cast<float>(w), static_cast<float>(h)};
    });
  } else {
    backend_ = MakeHeadlessBackend();
  }
  // Renderers made before this subsystem existed join now; later ones register themselves when they wake.
  for (SpriteRenderer* s : engine_.world().FindObjectsOfType<SpriteRenderer>(true)) {
    // A sprite that already has a renderer is skipped, since a second entry would draw it twice
    // and leave slot_ describing only one of them.
    if (!s->renderer_) Register(*s);
  }
  World& world = engine_.world();
  // Both mappings look up the main camera on each call, so they follow camera switches, and they
  // give no value while there is none.
  engine_.input().SetCameraMapping(
      [&world](Vec2 screen) -> std::optional<Vec2> {
        if (const Camera* c = Camera::Main(world)) return c->ScreenToWorld(screen);
        return std::nullopt;
      },
      [&world](Vec2 point) -> std::optional<Vec2> {
        if (const Camera* c = Camera::Main(world)) return c->WorldToScreen(point);
        return std::nullopt;
      });
}

// The input mappings are cleared and the sprites' back pointers nulled before anything is torn
// down, so neither is left referring to this renderer.
Renderer::~Renderer() {
  engine_.input().SetCameraMapping({}, {});
  for (SpriteRenderer* s : sprites_)
    s->renderer_ = nullptr;
  sprites_.clear();
  windowInput_.reset();
  backend_.reset();
}

void Renderer::Register(SpriteRenderer& sprite) {
  sprite.renderer_ = this;
  sprite.slot_ = sprites_.size();
  sprites_.push_back(&sprite);
}

// Removes in constant time by moving the last sprite into the freed slot: taking A out of [A, B,
// C] leaves [C, B] with C's slot_ now 0. The changed order matters only between draws with
// identical keys, as the list is sorted. A sprite not registered here is ignored.
void Renderer::Unregister(SpriteRenderer& sprite) {
  if (sprite.renderer_ != this || sprite.slot_ >= sprites_.size() || sprites_[sprite.slot_] != &sprite) return;
  SpriteRenderer* last = sprites_.back();
  sprites_[sprite.slot_] = last;
  last->slot_ = sprite.slot_;
  sprites_.pop_back();
  sprite.renderer_ = nullptr;
}

void Renderer::AddSource(DrawSource& source) {
  // Adding a source twice has no effect; otherwise it would submit its quads twice a frame.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Renderer::RemoveSource(DrawSource& source) {
  std::erase(sources_, &source);
}

const Camera* Renderer::lastCamera() const {
  return static_cast<const Camera*>(lastCamera_.get());
}

void Renderer::PollInput() {
  if (!windowInput_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Ignoring key repeats keeps a held F11 from flipping the window back and forth. The two
    // shortcut presses are not passed on to the game's input.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      if (event.key.keysym.sym == SDLK_F11) {
        ToggleFullscreen();
        continue;
      }
      if (event.key.keysym.sym == SDLK_F12) {
        if (auto file = SaveNumberedScreenshot()) log::Info("screenshot {}", file->string());
        continue;
      }
    }
    windowInput_->Handle(event);
  }
}

void Renderer::Render() {
  Camera* camera = Camera::Main(engine_.world());
  lastCamera_ = camera;
  Collect();
  list_.Sort();
  // Collecting and sorting happen even when nothing is painted, so draw sources are still called
  // every frame. drawNextFrame_ is a request for a single frame and is used up here.
  if (!options_.drawEveryFrame && !drawNextFrame_) return;
  drawNextFrame_ = false;
  Draw(camera);
  backend_->Present();
  ++framesDrawn_;
}

void Renderer::Collect() {
  list_.Clear();
  for (SpriteRenderer* s : sprites_) {
    if (!s->isActiveAndEnabled() || !s->sprite_ || !s->sprite_->texture) continue;
    const Sprite& sprite = *s->sprite_;
    DrawQuad quad;
    // The quad holds a raw pointer; the sprite's shared texture has to outlive this frame's
    // drawing.
    quad.texture = sprite.texture.get();
    quad.source = sprite.region();
    quad.toWorld = s->QuadToWorld();
    quad.color = s->color_;
    list_.Add({s->sortingLayerIndex(), s->sortingOrder_, s->object().sequence(), 0}, quad);
  }
  // A source may add or remove sources while it submits; walk by index.
  for (size_t i = 0; i < sources_.size(); ++i)
    sources_[i]->SubmitDraws(list_);
}

// Walks the sorted list from back to front. Quads that can be expressed as rotated copies are
// drawn at once; the rest gather in a batch that is flushed whenever the texture or clip changes
// or a copy intervenes, so the list's order is kept.
void Renderer::Draw(const Camera* camera) {
  const int width = engine_.app().screenWidth(), height = engine_.app().screenHeight();
  if (!backend_->BeginFrame(width, height)) return;
  SDL_Renderer* r = backend_->renderer();
  const SDL_Color bg = ToSdl(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(r);
  // This blend mode serves the flat, untextured triangles; textures carry their own, set in
  // Upload.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  // Without a camera the identity goes unused, because world quads are skipped below and only
  // screen quads are drawn.
  const Affine2 worldToTarget = camera ? camera->view().WorldToTarget() : Affine2{};
  Affine2 screenToTarget;
  screenToTarget.d = -1;
  // Together with d = -1 this gives y' = height - y, so the bottom-left origin (0, 0) lands on the
  // target's lower edge.
  screenToTarget.ty = static_cast<float>(height);

  const bool software = backend_->softwareTexels();
  auto& vertices = batch_->vertices;
  auto& indices = batch_->indices;
  vertices.clear();
  indices.clear();
  SDL_Texture* batchTexture = nullptr;
  const DrawQuad* batchQuad = nullptr;  // the clip of the batch
  auto flush = [&] {
    if (!vertices.empty()) {
      SetClip(r, *batchQuad, height);
      SDL_RenderGeometry(r, batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    }
    vertices.clear();
    indices.clear();
  };

  for (const DrawList::Item& item : list_.items()) {
    const DrawQuad& q = item.quad;
    // Testing before Upload means an invisible quad never causes its texture to be uploaded.
    if (q.color.a <= 0.0f) continue;
    if (q.space == DrawSpace::World && !camera) continue;  // nothing sees the world
    if (q.clip && q.clipRect.empty()) continue;
    SDL_Texture* texture = nullptr;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (q.texture) {
      texture = backend_->Upload(*q.texture);
      if (!texture) continue;
      const GpuSlot& slot = *q.texture->data().gpu;
      const float tw = static_cast<float>(std::max(slot.width, 1)), th = static_cast<float>(std::max(slot.height, 1));
      const RectI src = q.source.empty() ? RectI{0, 0, q.texture->width(), q.texture->height()} : q.source;
      if (software) {
        // It truncates texel coordinates, takes none beyond 1, and draws [a, b) as a .. b-1
        // (render_backend.h): name texel a and texel b+1, which the padded upload has, a quarter texel in
        // against the truncation.
        auto at = [](int texel, float size) {
          return static_cast<float>(texel) >= size ? 1.0f : (static_cast<float>(texel) + 0.25f) / size;
        };
        // For a 100-texel-wide image padded to 101, a region at x 10 of width 20 runs from
        // 10.25/101 to 31.25/101. The whole image ends at texel 101, which at() turns into exactly
        // 1.
        u0 = at(src.x, tw);
        u1 = at(src.x + src.w + 1, tw);
        vTop = at(src.y, th);
        vBottom = at(src.y + src.h + 1, th);
      } else {
        u0 = static_cast<float>(src.x) / tw;
        u1 = static_cast<float>(src.x + src.w) / tw;
        vTop = static_cast<float>(src.y) / th;
        vBottom = static_cast<float>(src.y + src.h) / th;
      }
    }
    // Reads right to left: the unit square is first placed in its own space, then carried onto the
    // target's pixels.
    const Affine2 m = (q.space == DrawSpace::World ? worldToTarget : screenToTarget) * q.toWorld;
    const SDL_Color color = ToSdl(q.color);
    if (texture) {
      if (auto copy = AsRotatedRect(m)) {
        // A textured quad without shear (every sprite and interface image in practice) is a rotated copy:
        // exact on both backends, where SDL's software triangles smear large textures.
        if (batchQuad) flush();
        batchQuad = nullptr;
        SetClip(r, q, height);
        const RectI src = q.source.empty() ? RectI{0, 0, q.texture->width(), q.texture->height()} : q.source;
        const SDL_Rect srcRect{src.x, src.y, src.w, src.h};
        // The tint and alpha are state of the SDL texture, which other quads share, so they are
        // set for every copy; otherwise the previous quad's tint would carry over.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyExF(r, texture, &srcRect, &copy->rect, copy->angle, nullptr, copy->flip);
        continue;
      }
    }
    if (batchQuad && (texture != batchTexture || !SameClip(q, *batchQuad))) flush();
    batchTexture = texture;
    batchQuad = &q;
    const int base = static_cast<int>(vertices.size());
    // The unit square's corners, v up: (0,0) is the region's bottom-left texel corner.
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = m.Apply(corners[i]);
      vertices.push_back({{p.x, p.y}, color, uv[i]});
    }
    if (software) vertices[static_cast<size_t>(base)].position.x += 0.01f;  // keeps the quad two triangles
    // Each quad is two triangles sharing a diagonal. The second quad of a batch has base 4 and
    // adds 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3})
      indices.push_back(base + i);
  }
  if (batchQuad) flush();
  SDL_RenderSetClipRect(r, nullptr);
}

// Screen y points up and rows count down: on a 1080-high screen y 0.5 is row 1079. Flooring sends
// -0.5 to -1, outside the frame, where a plain cast would give 0. Alpha tells the outcomes apart:
// 255 for a pixel read, 0 for none.
Color Renderer::ReadPixel(Vec2 screen) const {
  const int height = engine_.app().screenHeight();
  const int x = static_cast<int>(std::floor(screen.x));
  const int y = height - 1 - static_cast<int>(std::floor(screen.y));
  uint8_t rgba[4] = {0, 0, 0, 0};
  if (!backend_->ReadPixel(x, y, rgba)) return {0, 0, 0, 0};
  return Color::FromBytes(rgba[0], rgba[1], rgba[2], 255);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  if (framesDrawn_ == 0) return fail("no frame has been drawn yet");
  std::string why;
  SDL_Surface* frame = backend_->CopyFrame(&why);
  if (!frame) return fail("cannot read the frame: " + why);
  std::error_code ec;
  // An error here is not reported by itself; if the folder is unusable, writing the PNG fails and
  // that reason is returned.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const bool ok = IMG_SavePNG(frame, file.c_str()) == 0;
  SDL_FreeSurface(frame);
  if (!ok) return fail(std::string("cannot write the PNG: ") + IMG_GetError());
  return true;
}

// Takes the lowest free number, so a gap is filled first: with shots 1 and 3 present, the next is
// shot-0002.png.
std::optional<std::filesystem::path> Renderer::SaveNumberedScreenshot() {
  const std::filesystem::path dir = engine_.paths().dataDirectory() / "screenshots";
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "shot-%04d.png", n);
    const std::filesystem::path file = dir / name;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) continue;
    std::string error;
    if (!SaveScreenshot(file, &error)) {
      log::Error("screenshot: {}", error);
      return std::nullopt;
    }
    return file;
  }
  log::Error("screenshot: {} already holds 9999 screenshots", dir.string());
  return std::nullopt;
}

void Renderer::ToggleFullscreen() {
  backend_->ToggleFullscreen();
}

TextureCache* FindTextureCache(Engine& engine) {
  Renderer* r = engine.Get<Renderer>();
  return r ? &r->textures() : nullptr;
}

bool AddDrawSource(Engine& engine, DrawSource& source) {
  Renderer* r = engine.Get<Renderer>();
  if (r) r->AddSource(source);
  return r != nullptr;
}

void RemoveDrawSource(Engine& engine, DrawSource& source) {
  if (Renderer* r = engine.Get<Renderer>()) r->RemoveSource(source);
}

// With drawEveryFrame false, Render still collects and sorts but paints only when a frame has been
// requested.
Renderer& AddHeadlessRenderer(Engine& engine, bool drawEveryFrame) {
  RendererOptions options;
  options.drawEveryFrame = drawEveryFrame;
  return engine.AddSubsystem<Renderer>(engine, options);
}

Renderer& AddWindowRenderer(Engine& engine, int windowWidth, int windowHeight) {
  RendererOptions options;
  options.output = RenderOutput::Window;
  options.windowWidth = windowWidth;
  options.windowHeight = windowHeight;
  return engine.AddSubsystem<Renderer>(engine, options);
}

}  // namespace engine
