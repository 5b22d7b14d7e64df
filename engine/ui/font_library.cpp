/*
 * Turns a face, a pixel size and an outline into an open SDL_ttf font. Get looks among the open
 * fonts and the remembered failures first; on a miss it has Resolve ask fontconfig for a file,
 * starts SDL_ttf if it is not running yet and opens the file at that size. Resolve does its lookup
 * once per face, and FileOf and Substituted read the same stored answer, so they agree with what
 * Get opens. Each opened font is owned by a FontInstance, which measures and renders with it.
 */
#include "engine/ui/font_library.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

struct FaceWanted {
  const char* family;
  int weight;           // fontconfig's scale
  const char* package;  // where the family comes from, for the warning when it is missing
};

FaceWanted WantedFor(FontFace face) {
  // One CJK face serves Japanese, Korean and both Chinese scripts: every region's face of the collection carries
  // all of their characters, only some Han shapes differ.
  switch (face) {
    case FontFace::Main:
      return {"DejaVu Sans", FC_WEIGHT_REGULAR, "fonts-dejavu-core"};
    case FontFace::Alternative:
      return {"Noto Sans CJK JP", FC_WEIGHT_REGULAR, "fonts-noto-cjk"};
    case FontFace::Display:
      return {"Comfortaa", FC_WEIGHT_BOLD, "fonts-comfortaa"};
    case FontFace::AlternativeDisplay:
      return {"Noto Sans CJK JP", FC_WEIGHT_BOLD, "fonts-noto-cjk"};
  }
  // Reached when the value matches none of the cases above; it answers as for Main.
  return {"DejaVu Sans", FC_WEIGHT_REGULAR, "fonts-dejavu-core"};
}

std::string Lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // non-ASCII bytes are where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// Takes ownership: the destructor closes the font. Get sets the outline before it hands the font
// over.
FontInstance::FontInstance(TTF_Font* font) : font_(font) {
  ascent_ = static_cast<float>(TTF_FontAscent(font_));
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(font_));
}

FontInstance::~FontInstance() {
  TTF_CloseFont(font_);
}

bool FontInstance::HasGlyph(char32_t codepoint) const {
  return TTF_GlyphIsProvided32(font_, codepoint) != 0;
}

// Each advance is measured once and then served from advances_, which is mutable so that this
// const call can fill it. A glyph that cannot be measured is stored as 0 and is not tried again.
float FontInstance::Advance(char32_t codepoint) const {
  auto it = advances_.find(codepoint);
  if (it != advances_.end()) return it->second;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  const float a = static_cast<float>(advance);
  advances_.emplace(codepoint, a);
  return a;
}

float FontInstance::Kerning(char32_t left, char32_t right) const {
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, left, right));
}

// Ink starting 3 pixels left of the pen (minx -3) gives an offset of -3, while minx 2 gives 0. On
// failure *penOffset is left untouched.
bool FontInstance::RenderOffset(char32_t codepoint, int* penOffset) const {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  // SDL_ttf starts the surface at the glyph's leftmost ink when that lies left of the pen.
  *penOffset = std::min(minx, 0);
  return true;
}

SDL_Surface* FontInstance::RenderGlyph(char32_t codepoint, int* penOffset) const {
  if (!RenderOffset(codepoint, penOffset)) return nullptr;
  return TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
  // The fonts must be closed while SDL_ttf is still running. Left to the members' own destruction,
  // they would be closed after this body, and so after TTF_Quit.
  open_.clear();
  if (ttfReady_) TTF_Quit();
}

FontLibrary::FaceFile& FontLibrary::Resolve(FontFace face) {
  FaceFile& f = faces_[static_cast<int>(face)];
  if (f.resolved) return f;
  // Set before the lookup so that a failure is remembered too: later calls return the entry with
  // no file and do not ask fontconfig again.
  f.resolved = true;
  const FaceWanted wanted = WantedFor(face);
  const std::string family = wanted.family;
  // fontconfig keeps one process-wide configuration; FcInit only loads it the first time.
  if (!FcInit()) {
    log::WarnOnce("fontconfig cannot start: no font for \"" + family + "\"; its labels draw nothing");
    return f;
  }
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return f;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
  FcPatternAddInteger(pattern, FC_WEIGHT, wanted.weight);
  // FcFontMatch expects a pattern that has been through both steps: the configuration's rules
  // first, then defaults for what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    log::WarnOnce("no font found for \"" + family + "\"; its labels draw nothing");
    return f;
  }
  FcChar8* file = nullptr;
  int index = 0;
  FcChar8* matchedFamily = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The path fontconfig returns belongs to match, so it is copied before match is destroyed
    // below. The index stays 0 when the match names none.
    f.file = std::pair{std::string(reinterpret_cast<const char*>(file)), index};
    bool same = false;
    // A font may list several family names, for example one per language; one that agrees,
    // whatever its case, is enough.
    for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &matchedFamily) == FcResultMatch; ++k) {
      same = same || Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(family);
    }
    // fontconfig always offers its closest match: the label still shows, in the wrong face.
    f.substituted = !same;
    if (!same)
      log::WarnOnce("font \"" + family + "\" (Debian package " + wanted.package + ") is not installed; using " +
                    f.file->first + " instead");
  } else {
    log::WarnOnce("no font file found for \"" + family + "\"; its labels draw nothing");
  }
  FcPatternDestroy(match);
  return f;
}

std::optional<std::pair<std::string, int>> FontLibrary::FileOf(FontFace face) {
  return Resolve(face).file;
}

bool FontLibrary::Substituted(FontFace face) {
  return Resolve(face).substituted;
}

const FontInstance* FontLibrary::Get(FontFace face, int pixelSize, int outline) {
  // Clamped before the key is built, so that sizes 1000 and 1200 share one entry instead of
  // opening the same font twice.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  outline = std::clamp(outline, 0, 64);
  const Key key{static_cast<int>(face), pixelSize, outline};
  if (auto it = open_.find(key); it != open_.end()) return it->second.get();
  // Nothing removes entries from failed_, so a key that failed once gives nullptr for the rest of
  // the library's life.
  if (failed_.contains(key)) return nullptr;
  const FaceFile& f = Resolve(face);
  if (!f.file) {
    failed_[key] = true;
    return nullptr;
  }
  if (!ttfReady_) {
    if (TTF_Init() != 0) {
      log::WarnOnce(std::string("SDL_ttf cannot start (") + TTF_GetError() + "): labels draw nothing");
      failed_[key] = true;
      return nullptr;
    }
    ttfReady_ = true;
  }
  TTF_Font* font = TTF_OpenFontIndex(f.file->first.c_str(), pixelSize, f.file->second);
  if (!font) {
    log::WarnOnce("cannot open font " + f.file->first + ": " + TTF_GetError() + "; its labels draw nothing");
    failed_[key] = true;
    return nullptr;
  }
  // SDL_ttf keeps the outline as the font's state: an outlined face is a font of its own.
  if (outline > 0) TTF_SetFontOutline(font, outline);
  // The map holds pointers, so an instance handed out earlier stays where it is when further sizes
  // are added.
  auto& slot = open_[key];
  slot = std::make_unique<FontInstance>(font);
  return slot.get();
}

}  // namespace engine
