#pragma once
// Text layout: the colour markup, line breaking and the metrics of every line and character of a label.
//
// The source is UTF-8. Characters are counted in code points of the SOURCE, markup included: the tags
// "<color=#rrggbb>", "<color=#rrggbbaa>" and "</color>" are not drawn and take no room, but each of their characters
// has its index and its entry in the metrics (zero wide, at the cursor where the tag sits), so an index found under
// the pointer cuts the source string at the right place. A tag that is not well formed (a bad colour, a "</color>"
// with nothing open) is ordinary text and is drawn as it is written.
//
// Lines break at newlines and, when wrapping, before a word that would cross the right edge: after a space, and
// between two characters where either is Chinese or Japanese. Korean is written with spaces between words and breaks
// only there: a break between two Hangul syllables cuts a word in two. Japanese and Chinese follow the kinsoku rule:
// no closing punctuation, small kana, prolonged sound mark or iteration mark begins a line, and no opening bracket
// ends one. A word wider than the whole line is broken between characters (the layout says so: wordBroken), still
// keeping the kinsoku rule where it can. Spaces at a break hang past the edge and do not count for alignment.
//
// Without `ellipsize` text overflows the box downwards rather than being cut. With it, the lines that would reach
// below the box are dropped and the last one kept ends in an ellipsis, as does a line wider than the box; the
// characters cut off keep their metrics (zero wide, at the ellipsis) and visibleCharacterCount ends before them.
// LayOutToFit first shrinks the text, size by size down to a floor, and cuts only at the floor.
//
// Metrics are in label pixels (local units times pixels-per-unit), origin at the element's pivot, y up: the way a
// pointer point in the element's local space, multiplied by pixels-per-unit, compares with them.
//
// The layout is pure arithmetic over glyph measures (GlyphMeasure), so it runs without fonts in tests that feed it
// fixed widths; the label (text.h) feeds it real fonts.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextLineInfo {
  float topY = 0;        // label pixels
  float height = 0;      // the font's line height, label pixels (spacing adds gaps between lines, not height)
  int startCharIdx = 0;  // index of the line's first character in the source (code points, tags included)
};

struct TextCharInfo {
  float cursorX = 0;   // left edge, label pixels
  float width = 0;     // advance, label pixels; 0 for tag characters, newlines and carriage returns
  int byteOffset = 0;  // where the character starts in the UTF-8 source
};

// What the game reads to find the word under a pointer.
struct TextLayoutMetrics {
  std::vector<TextLineInfo> lines;
  std::vector<TextCharInfo> characters;  // one per code point of the source
  int visibleCharacterCount = 0;         // characters laid out before any cut (all of them without one)
  float pixelsPerUnit = 1;               // label pixels per local unit of the element
};

// The measures of one font at one pixel size.
class GlyphMeasure {
 public:
  virtual ~GlyphMeasure() = default;
  virtual bool HasGlyph(char32_t codepoint) const = 0;
  virtual float Advance(char32_t codepoint) const = 0;
  virtual float Kerning(char32_t left, char32_t right) const = 0;
  virtual float ascent() const = 0;      // baseline below the line's top
  virtual float lineHeight() const = 0;  // from one baseline to the next at spacing 1
};

// One source character after the markup has been read.
struct MarkupChar {
  char32_t codepoint = 0;
  int byteOffset = 0;
  bool tag = false;
  std::optional<Color> color;  // the innermost open colour tag, if any
};

// Decodes UTF-8 (a malformed byte reads as U+FFFD) and marks the colour tags.
std::vector<MarkupChar> ParseMarkup(std::string_view source);

struct TextLayoutRequest {
  std::string_view source;
  const GlyphMeasure* primary = nullptr;   // required
  const GlyphMeasure* fallback = nullptr;  // for characters the primary font lacks; may be null
  Rect box;                                // label pixels, y up
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  bool ellipsize = false;  // cut what does not fit the box, ending in an ellipsis
};

// A character to draw: its font (0 primary, 1 fallback), its pen position on the baseline, its colour tag.
struct PlacedGlyph {
  char32_t codepoint = 0;
  int charIndex = 0;
  int font = 0;
  float x = 0;         // pen position, label pixels
  float lineTop = 0;   // top of its line, label pixels
  float baseline = 0;  // label pixels
  std::optional<Color> color;
};

struct TextLayout {
  TextLayoutMetrics metrics;
  std::vector<PlacedGlyph> glyphs;  // drawable characters only (no tags, spaces or line breaks)
  float width = 0;                  // the widest line's ink, label pixels
  float height = 0;                 // from the first line's top to the last line's bottom, label pixels
  bool wordBroken = false;          // a word wider than the line had to be broken between its letters
  bool cut = false;                 // text was dropped to fit (ellipsize)

  // Inside the box (a small tolerance for rounding), with no word broken and nothing cut.
  bool Fits(const Rect& box) const;
};

TextLayout LayOutText(const TextLayoutRequest& request);

// The measures of a label's two faces at one pixel size; the primary may be null when no face can be opened.
struct FacesAtSize {
  const GlyphMeasure* primary = nullptr;
  const GlyphMeasure* fallback = nullptr;
};
using FaceSource = std::function<FacesAtSize(int pixelSize)>;

struct FittedText {
  TextLayout layout;
  int pixelSize = 0;  // the size the text was laid out at
};

// The largest pixel size from `pixelSize` down to `minPixelSize` at which the text fits its box (request.box), laid
// out in the faces `faces` gives for it. When none fits, the text is laid out at the floor with `ellipsize`, so it
// never leaves its box. The request's own faces and `ellipsize` are ignored. A box with no area fits anything.
FittedText LayOutToFit(TextLayoutRequest request, int pixelSize, int minPixelSize, const FaceSource& faces);

// Chinese, Japanese and Korean characters: the ideographs, kana, Hangul and full-width forms.
bool IsCjk(char32_t c);
// Characters a line may break before or after without a space: Chinese and Japanese, not Korean.
bool BreaksBetweenCharacters(char32_t c);
// The kinsoku rule of Japanese and Chinese: characters that never begin a line, and those that never end one.
bool NoLineStart(char32_t c);
bool NoLineEnd(char32_t c);

}  // namespace engine
