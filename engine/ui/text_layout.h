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
// between two characters where either is Chinese, Japanese or Korean (never before closing punctuation such as 。 or
// 」, never after an opening one). A word wider than the whole line is broken between characters. Spaces at a break
// hang past the edge and do not count for alignment. Text overflows the box downwards rather than being cut.
//
// Metrics are in label pixels (local units times pixels-per-unit), origin at the element's pivot, y up: the way a
// pointer point in the element's local space, multiplied by pixels-per-unit, compares with them.
//
// The layout is pure arithmetic over glyph measures (GlyphMeasure), so it runs without fonts in tests that feed it
// fixed widths; the label (text.h) feeds it real fonts.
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
  int visibleCharacterCount = 0;         // characters laid out: all of them, since text is never cut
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
};

TextLayout LayOutText(const TextLayoutRequest& request);

// Whether a line may break between these two characters (for callers that break text themselves).
bool IsCjk(char32_t c);

}  // namespace engine
