/*
 * Turns a label's string into positioned glyphs and then into one texture for the draw pass.
 * LayOut compares a snapshot of the label's fields with the one it last worked from and, on a
 * difference, gets faces from the EventSystem's font library and leaves the positioning to
 * LayOutText or LayOutToFit. Render, metrics and laidOutPixelSize go through LayOut first, so they
 * read current results. Render blends the SDL glyph surfaces in a float buffer and keeps the
 * texture until the layout generation or the label's rgb changes; the label's alpha travels
 * separately in the returned colour.
 */
#include "engine/ui/text.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Coverage of one glyph pixel, 0..255, whatever format SDL_ttf handed back.
class CoverageReader {
 public:
  // Borrows s without taking ownership; only a converted copy belongs to the reader. If the
  // conversion fails, surface_ is null, ok() is false and no pixel may be read.
  explicit CoverageReader(SDL_Surface* s) : surface_(s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      converted_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      surface_ = converted_;
    }
    if (surface_) SDL_LockSurface(surface_);
  }
  ~CoverageReader() {
    // Unlocking comes first because surface_ may be the very copy that the next line frees.
    if (surface_) SDL_UnlockSurface(surface_);
    if (converted_) SDL_FreeSurface(converted_);
  }
  CoverageReader(const CoverageReader&) = delete;
  CoverageReader& operator=(const CoverageReader&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int operator()(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    uint32_t p = 0;
    SDL_memcpy(&p, row + static_cast<ptrdiff_t>(x) * 4, sizeof p);
    // ARGB8888 describes the packed 32-bit value, so alpha is the top byte on either byte order.
    return static_cast<int>(p >> 24);
  }

 private:
  SDL_Surface* surface_;
  SDL_Surface* converted_ = nullptr;
};

}  // namespace

FontFace PartnerFace(FontFace face) {
  switch (face) {
    case FontFace::Main:
      return FontFace::Alternative;
    case FontFace::Alternative:
      return FontFace::Main;
    case FontFace::Display:
      return FontFace::AlternativeDisplay;
    case FontFace::AlternativeDisplay:
      return FontFace::Display;
  }
  return FontFace::Main;
}

// Unlike PartnerFace, a face that is already an alternative maps to itself, so repeating the
// switch does not flip the label back.
FontFace AlternativeOf(FontFace face) {
  return face == FontFace::Display || face == FontFace::AlternativeDisplay ? FontFace::AlternativeDisplay
                                                                           : FontFace::Alternative;
}

float Text::pixelsPerUnit() const {
  if (const RectTransform* r = rectTransform()) {
    if (const Canvas* c = r->canvas()) return c->scaleFactor();
  }
  return 1.0f;
}

Text::LayoutKey Text::CurrentKey() const {
  LayoutKey k;
  k.text = text;
  k.font = font;
  k.pixelsPerUnit = pixelsPerUnit();
  // Whole pixels, at least 1: fontSize 40 at a scale of 1.5 gives 60, and a tiny scale cannot give
  // 0.
  k.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * k.pixelsPerUnit)));
  k.alignment = alignment;
  k.lineSpacing = lineSpacing;
  k.wrap = wrap;
  k.shrinkToFit = shrinkToFit;
  k.minPixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(minFontSize) * k.pixelsPerUnit)));
  // The outline moves no glyph, but having it in the key makes a change raise layoutGeneration_,
  // which is what makes Render rasterise again.
  k.outlineWidth = outlineWidth;
  k.outlineColor = outlineColor;
  if (const RectTransform* r = rectTransform()) k.box = r->rect();
  return k;
}

bool Text::LayOut() {
  LayoutKey key = CurrentKey();
  if (laidOut_ && key == key_) return fontsOk_;
  // Stored before the fonts are looked up, so a failed attempt is remembered too and not repeated
  // until the key changes.
  key_ = std::move(key);
  laidOut_ = true;
  ++layoutGeneration_;
  layout_ = {};
  layout_.metrics.pixelsPerUnit = key_.pixelsPerUnit;
  fontsOk_ = false;

  EventSystem* events = Engine::exists() ? Engine::Current().Get<EventSystem>() : nullptr;
  if (!events) {
    log::WarnOnce("no interface subsystem in this run: text labels are neither laid out nor drawn");
    return false;
  }
  FontLibrary& fonts = events->fonts();
  const FontFace face = key_.font;
  // A missing face borrows its partner rather than leaving the label blank; with neither there is nothing to do.
  const FaceSource facesAt = [&fonts, face](int size) {
    FacesAtSize f{fonts.Get(face, size), fonts.Get(PartnerFace(face), size)};
    // After this swap a null primary means both faces are missing; a null fallback alone is
    // acceptable.
    if (!f.primary) std::swap(f.primary, f.fallback);
    return f;
  };
  if (!facesAt(key_.pixelSize).primary) return false;

  const float ppu = key_.pixelsPerUnit;
  TextLayoutRequest request;
  request.source = key_.text;
  request.box = {key_.box.x * ppu, key_.box.y * ppu, key_.box.width * ppu, key_.box.height * ppu};
  request.alignment = key_.alignment;
  // Without a rectangle the box is just the key's default, so there is no right edge to wrap at.
  request.wrap = key_.wrap && rectTransform() != nullptr;
  request.lineSpacing = key_.lineSpacing;
  if (key_.shrinkToFit && rectTransform() != nullptr) {
    FittedText fitted = LayOutToFit(request, key_.pixelSize, key_.minPixelSize, facesAt);
    layout_ = std::move(fitted.layout);
    pixelSize_ = fitted.pixelSize;
  } else {  // outside a rectangle there is no box to fit
    const FacesAtSize f = facesAt(key_.pixelSize);
    request.primary = f.primary;
    request.fallback = f.fallback;
    layout_ = LayOutText(request);
    pixelSize_ = key_.pixelSize;
  }
  // The assignments above replaced the whole layout, metrics included, so the factor has to be set
  // again.
  layout_.metrics.pixelsPerUnit = ppu;
  fontsOk_ = true;
  return true;
}

const TextLayoutMetrics& Text::metrics() {
  LayOut();
  return layout_.metrics;
}

int Text::laidOutPixelSize() {
  LayOut();
  return pixelSize_;
}

const Text::Rendered* Text::Render() {
  if (!LayOut() || layout_.glyphs.empty()) return nullptr;
  const Color tint = stateTint();
  const Color drawn{tint.r, tint.g, tint.b, color_.a * tint.a};
  const Color rgb{color_.r, color_.g, color_.b, 1.0f};
  // A fade or state tint changes only the draw colour, so the texture is reused. A null texture
  // here is a remembered empty or failed rendering.
  if (renderedValid_ && renderedGeneration_ == layoutGeneration_ && renderedRgb_ == rgb) {
    rendered_.color = drawn;
    return rendered_.texture ? &rendered_ : nullptr;
  }
  renderedValid_ = true;
  renderedGeneration_ = layoutGeneration_;
  renderedRgb_ = rgb;
  rendered_ = {};
  ++renderCount_;

  EventSystem* events = Engine::Current().Get<EventSystem>();
  FontLibrary& fonts = events->fonts();
  // The order must match LayOut's, since g.font indexes this array: 0 is the primary, 1 the
  // fallback.
  const FontInstance* faces[2] = {fonts.Get(key_.font, pixelSize_), fonts.Get(PartnerFace(key_.font), pixelSize_)};
  if (!faces[0]) std::swap(faces[0], faces[1]);
  // The outline shrinks with the text, but a ring too thin to see is left out rather than drawn as noise.
  const int outline =
      key_.outlineWidth > 0
          ? static_cast<int>(std::lround(key_.outlineWidth * key_.pixelsPerUnit * static_cast<float>(pixelSize_) /
                                         static_cast<float>(key_.pixelSize)))
          : 0;
  const FontInstance* ringed[2] = {nullptr, nullptr};
  // An outline of 4 units at scale 1.5, on text shrunk from 60 to 30 pixels, gives 4 * 1.5 * 30 /
  // 60 = 3; a result under 0.5 rounds to 0 and skips the rings.
  if (outline > 0) {
    FontFace ringFaces[2] = {key_.font, PartnerFace(key_.font)};
    // Tests the plain face, so that ringed[i] and faces[i] stay the same face.
    if (!fonts.Get(ringFaces[0], pixelSize_)) std::swap(ringFaces[0], ringFaces[1]);
    ringed[0] = fonts.Get(ringFaces[0], pixelSize_, outline);
    ringed[1] = fonts.Get(ringFaces[1], pixelSize_, outline);
  }

  struct Piece {
    SDL_Surface* surface;
    int left, top;  // label pixels, y up
    Color color;
  };
  std::vector<Piece> pieces;
  pieces.reserve(layout_.glyphs.size());
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  // `renderer` draws the glyph; `plain` (the face without a ring) places it. SDL_ttf draws an outlined glyph onto a
  // surface larger by the outline on every side, so a ring sits `ring` pixels further left and up.
  const auto place = [&](const PlacedGlyph& g, const FontInstance& renderer, const FontInstance& plain, int ring,
                         Color color) {
    int offset = 0, unused = 0;
    SDL_Surface* s = renderer.RenderGlyph(g.codepoint, &unused);
    if (!s) return;
    if (!plain.RenderOffset(g.codepoint, &offset)) offset = unused;
    const int left = static_cast<int>(std::lround(g.x)) + offset - ring;
    // With y up, baseline 10, ascent 30 and ring 3 put the top at 43; a surface 40 high then
    // reaches down to 3.
    const int top = static_cast<int>(std::lround(g.baseline + plain.ascent())) + ring;
    // From here pieces holds the surface, and each later path has to free it.
    pieces.push_back({s, left, top, color});
    minX = std::min(minX, left);
    maxX = std::max(maxX, left + s->w);
    maxY = std::max(maxY, top);
    minY = std::min(minY, top - s->h);
  };
  // Every ring first, then every letter: a ring must never cover the letter before it.
  for (const PlacedGlyph& g : layout_.glyphs) {
    const FontInstance* plain = faces[g.font] ? faces[g.font] : faces[0];
    const FontInstance* ring = ringed[g.font] ? ringed[g.font] : ringed[0];
    if (outline > 0 && ring) place(g, *ring, *plain, outline, key_.outlineColor);
  }
  for (const PlacedGlyph& g : layout_.glyphs) {
    const FontInstance* plain = faces[g.font] ? faces[g.font] : faces[0];
    place(g, *plain, *plain, 0, g.color ? *g.color : rgb);
  }
  // The bounds still hold their INT_MAX and INT_MIN seeds when nothing was drawn, and subtracting
  // those would overflow.
  if (pieces.empty()) return nullptr;
  const int width = maxX - minX, height = maxY - minY;
  const int limit = Engine::Current().app().maxTextureSize();
  if (width <= 0 || height <= 0 || width > limit || height > limit) {
    for (Piece& p : pieces)
      SDL_FreeSurface(p.surface);
    log::WarnOnce("label \"" + object().name() + "\" is too large to draw");
    return nullptr;
  }

  // Straight-alpha "over" of every glyph, in its colour, onto a transparent label.
  std::vector<float> acc(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f);
  for (Piece& p : pieces) {
    // The reader unlocks the glyph when it goes: it must be gone before the glyph is freed.
    {
      CoverageReader coverage(p.surface);
      if (coverage.ok()) {
        for (int y = 0; y < p.surface->h; ++y) {
          // Image rows run downwards from maxY: with maxY 50 and a top of 47, the glyph's first
          // row lands on row 3.
          const int row = maxY - p.top + y;
          for (int x = 0; x < p.surface->w; ++x) {
            const float a = static_cast<float>(coverage(x, y)) / 255.0f * p.color.a;
            // Besides saving work, this keeps out above zero for the divisions below.
            if (a <= 0) continue;
            float* d = &acc[(static_cast<size_t>(row) * static_cast<size_t>(width) +
                             static_cast<size_t>(p.left - minX + x)) *
                            4];
            // Half-covered white over an opaque black ring: a 0.5, keep 0.5, out 1, so the colour
            // is 0.5 grey. Over an empty pixel keep is 0 and the glyph's colour stays undarkened
            // at its edges.
            const float keep = d[3] * (1.0f - a);
            const float out = a + keep;
            d[0] = (p.color.r * a + d[0] * keep) / out;
            d[1] = (p.color.g * a + d[1] * keep) / out;
            d[2] = (p.color.b * a + d[2] * keep) / out;
            d[3] = out;
          }
        }
      }
    }
    SDL_FreeSurface(p.surface);
  }
  std::vector<uint8_t> rgba(acc.size());
  for (size_t k = 0; k < acc.size(); ++k) {
    rgba[k] = static_cast<uint8_t>(std::lround(std::clamp(acc[k], 0.0f, 1.0f) * 255.0f));
  }
  const float ppu = key_.pixelsPerUnit;
  rendered_.texture = Texture::FromPixels("text:" + object().name(), width, height, rgba);
  // Back to canvas units, with the lower left corner as origin: a minX of -3 pixels at scale 1.5
  // becomes -2.
  rendered_.box = {static_cast<float>(minX) / ppu, static_cast<float>(minY) / ppu, static_cast<float>(width) / ppu,
                   static_cast<float>(height) / ppu};
  rendered_.color = drawn;
  return rendered_.texture ? &rendered_ : nullptr;
}

}  // namespace engine
