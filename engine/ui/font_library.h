#pragma once
// The interface's fonts, for engine code only (it includes SDL_ttf), found through fontconfig and opened with SDL_ttf
// at each pixel size a label asks for: the main face, DejaVu Sans; the display face of titles and buttons,
// Comfortaa Bold (round and heavy, a storybook look that stays legible small); and their partners for Chinese,
// Japanese and Korean, Noto Sans CJK in regular and bold.
//
// Each Latin face covers every Latin and Cyrillic letter the game's languages use (Turkish and German included), each
// CJK face all four CJK languages; a label lays out each character in its own face when that face has it and in the
// partner face when not, so a display label showing a Japanese word still shows it. When fontconfig offers a
// different family in place of a missing one, that family is used with a warning naming the package to install; a
// face fontconfig cannot find at all is logged once and gives nullptr, its labels borrow the partner face or draw
// nothing, and the game goes on.
//
// Fonts are opened on first use and stay open for the library's life (the engine's). Never share a FontInstance
// between libraries; never close one while a label still measures with it.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace engine {

// One face at one pixel size.
class FontInstance final : public GlyphMeasure {
 public:
  explicit FontInstance(TTF_Font* font);
  ~FontInstance() override;
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  bool HasGlyph(char32_t codepoint) const override;
  float Advance(char32_t codepoint) const override;
  float Kerning(char32_t left, char32_t right) const override;
  float ascent() const override { return ascent_; }
  float lineHeight() const override { return lineHeight_; }

  // The glyph in white on transparent (the caller frees it), and where its left edge sits against the pen position
  // (negative for glyphs that reach back past it). nullptr for a glyph SDL_ttf cannot render.
  SDL_Surface* RenderGlyph(char32_t codepoint, int* penOffset) const;
  // Only the pen offset RenderGlyph would give; false for a glyph it cannot measure.
  bool RenderOffset(char32_t codepoint, int* penOffset) const;

 private:
  TTF_Font* font_;
  float ascent_ = 0, lineHeight_ = 0;
  mutable std::unordered_map<char32_t, float> advances_;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face at a pixel size (clamped to 1..1000), or nullptr when the face cannot be found or opened (logged once).
  // With an outline (pixels, clamped to 0..64) its glyphs render as that ring around the letters instead: the same
  // advances, a surface larger by the outline on every side.
  const FontInstance* Get(FontFace face, int pixelSize, int outline = 0);
  // The file and collection index fontconfig chose for the face, for diagnostics; nullopt when none.
  std::optional<std::pair<std::string, int>> FileOf(FontFace face);
  // Whether fontconfig had to offer another family than the face's own (its package is not installed).
  bool Substituted(FontFace face);

 private:
  struct FaceFile {
    bool resolved = false;
    bool substituted = false;
    std::optional<std::pair<std::string, int>> file;
  };
  FaceFile& Resolve(FontFace face);

  bool ttfReady_ = false;
  FaceFile faces_[kFontFaceCount];
  using Key = std::tuple<int, int, int>;  // face, size, outline
  std::map<Key, std::unique_ptr<FontInstance>> open_;
  std::map<Key, bool> failed_;
};

}  // namespace engine
