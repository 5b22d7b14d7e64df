#include "engine/ui/text_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// How far past its box a text may reach and still fit: the rounding of pixel sizes and advances.
constexpr float kFitSlack = 0.5f;

// One code point from s at i; advances i. Overlong forms, surrogates and truncated sequences read as U+FFFD, one
// byte at a time, so a broken string still lays out with every byte accounted for.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "<color=#rrggbb>" or "<color=#rrggbbaa>" at s[at]: its length and colour.
std::optional<std::pair<size_t, Color>> OpenTagAt(std::string_view s, size_t at) {
  constexpr std::string_view kOpen = "<color=#";
  if (s.substr(at, kOpen.size()) != kOpen) return std::nullopt;
  const size_t hexStart = at + kOpen.size();
  size_t n = 0;
  while (hexStart + n < s.size() && HexDigit(s[hexStart + n]) >= 0)
    ++n;
  if ((n != 6 && n != 8) || hexStart + n >= s.size() || s[hexStart + n] != '>') return std::nullopt;
  std::array<int, 4> c{0, 0, 0, 255};
  for (size_t k = 0; k < n / 2; ++k)
    c[k] = HexDigit(s[hexStart + 2 * k]) * 16 + HexDigit(s[hexStart + 2 * k + 1]);
  return std::pair{kOpen.size() + n + 1, Color::FromBytes(c[0], c[1], c[2], c[3])};
}

constexpr std::string_view kClose = "</color>";

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}
bool IsLineBreak(char32_t c) {
  return c == '\n';
}
bool IsZeroWidthControl(char32_t c) {
  return c == '\r' || c == 0x200B || c == 0xFEFF;
}

float AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}
float AlignY(TextAnchor a) {  // 0 upper, 0.5 middle, 1 lower
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

struct Measured {
  char32_t cp = 0;
  bool tag = false;
  bool drawn = false;  // takes room (not a tag, line break or zero-width control)
  int font = 0;
  float advance = 0;
};

}  // namespace

bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) ||
         (c >= 0x3100 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool BreaksBetweenCharacters(char32_t c) {
  const bool hangul = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
                      (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC);
  return IsCjk(c) && !hangul;
}

bool NoLineStart(char32_t c) {
  static constexpr char32_t kList[] = {
      // closing brackets and quotes
      U'）', U'〕', U'］', U'｝', U'〉', U'》', U'」', U'』', U'】', U'〙', U'〗', U'〟', U'’', U'”', U'｠', U'»',
      U'｣', U')', U']', U'}',
      // punctuation, hyphens, leaders
      U'、', U'。', U'，', U'．', U'・', U'：', U'；', U'？', U'！', U'‼', U'⁇', U'⁈', U'⁉', U'‐', U'〜', U'゠', U'–',
      U'…', U'‥', U'｡', U'､', U'･', U',', U'.', U'!', U'?', U':', U';', U'%', U'％',
      // iteration marks, the prolonged sound mark, the voiced marks of half-width kana
      U'ヽ', U'ヾ', U'ゝ', U'ゞ', U'々', U'〻', U'ー', U'ｰ', U'ﾞ', U'ﾟ',
      // small kana
      U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ', U'ァ', U'ィ', U'ゥ', U'ェ',
      U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'ｧ', U'ｨ', U'ｩ', U'ｪ', U'ｫ', U'ｬ', U'ｭ', U'ｮ', U'ｯ'};
  if (c >= 0x31F0 && c <= 0x31FF) return true;  // small katakana for Ainu
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

bool NoLineEnd(char32_t c) {
  static constexpr char32_t kList[] = {U'（', U'〔', U'［', U'｛', U'〈', U'《', U'「', U'『', U'【', U'〘',
                                       U'〖', U'〝', U'‘',  U'“',  U'｟', U'«',  U'｢',  U'(',  U'[',  U'{'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

bool TextLayout::Fits(const Rect& box) const {
  return !wordBroken && !cut && width <= box.width + kFitSlack && height <= box.height + kFitSlack;
}

std::vector<MarkupChar> ParseMarkup(std::string_view source) {
  std::vector<MarkupChar> out;
  out.reserve(source.size());
  std::vector<Color> open;
  size_t i = 0;
  auto pushTag = [&](size_t from, size_t length) {
    // Tags are ASCII: one character per byte.
    for (size_t k = 0; k < length; ++k) {
      MarkupChar m;
      m.codepoint = static_cast<unsigned char>(source[from + k]);
      m.byteOffset = static_cast<int>(from + k);
      m.tag = true;
      if (!open.empty()) m.color = open.back();
      out.push_back(m);
    }
  };
  while (i < source.size()) {
    if (source[i] == '<') {
      if (auto tag = OpenTagAt(source, i)) {
        open.push_back(tag->second);
        pushTag(i, tag->first);  // the opening tag already carries its own colour
        i += tag->first;
        continue;
      }
      if (!open.empty() && source.substr(i, kClose.size()) == kClose) {
        pushTag(i, kClose.size());
        open.pop_back();
        i += kClose.size();
        continue;
      }
    }
    MarkupChar m;
    m.byteOffset = static_cast<int>(i);
    m.codepoint = DecodeUtf8(source, i);
    if (!open.empty()) m.color = open.back();
    out.push_back(m);
  }
  return out;
}

TextLayout LayOutText(const TextLayoutRequest& request) {
  TextLayout result;
  if (!request.primary) return result;
  const std::vector<MarkupChar> chars = ParseMarkup(request.source);
  const int n = static_cast<int>(chars.size());
  const GlyphMeasure* fonts[2] = {request.primary, request.fallback};

  std::vector<Measured> m(chars.size());
  for (int i = 0; i < n; ++i) {
    Measured& x = m[static_cast<size_t>(i)];
    x.cp = chars[static_cast<size_t>(i)].codepoint;
    x.tag = chars[static_cast<size_t>(i)].tag;
    x.drawn = !x.tag && !IsLineBreak(x.cp) && !IsZeroWidthControl(x.cp);
    if (!x.drawn) continue;
    x.font = (!request.primary->HasGlyph(x.cp) && request.fallback && request.fallback->HasGlyph(x.cp)) ? 1 : 0;
    x.advance = fonts[x.font]->Advance(x.cp);
  }
  auto kerning = [&](int prev, int i) {
    if (prev < 0) return 0.0f;
    const Measured &a = m[static_cast<size_t>(prev)], &b = m[static_cast<size_t>(i)];
    return a.font == b.font ? fonts[a.font]->Kerning(a.cp, b.cp) : 0.0f;
  };
  // The first index of the run of tags right before i: a break before a word takes the tags that colour it along.
  auto backOverTags = [&](int i, int floor) {
    while (i > floor && m[static_cast<size_t>(i - 1)].tag)
      --i;
    return i;
  };

  // Pass 1: where lines start.
  std::vector<int> starts;
  if (n > 0) starts.push_back(0);
  const float maxWidth = request.box.width;
  for (int lineStart = 0; lineStart < n;) {
    float x = 0;
    int prev = -1;        // previous drawn character on this line
    int lastBreak = -1;   // where the line may start anew
    bool hasInk = false;  // a drawn character that is not a space
    int next = -1;        // the next line's start, once found
    for (int i = lineStart; i < n && next < 0; ++i) {
      const Measured& c = m[static_cast<size_t>(i)];
      if (c.tag || IsZeroWidthControl(c.cp)) continue;
      if (IsLineBreak(c.cp)) {
        next = i + 1;  // a trailing newline opens an empty last line
        continue;
      }
      const bool space = IsSpace(c.cp);
      if (prev >= 0 && !space && hasInk) {
        const char32_t before = m[static_cast<size_t>(prev)].cp;
        const bool between = (BreaksBetweenCharacters(before) || BreaksBetweenCharacters(c.cp)) &&
                             !NoLineStart(c.cp) && !NoLineEnd(before);
        if (IsSpace(before) || between) lastBreak = backOverTags(i, lineStart);
      }
      const float advance = kerning(prev, i) + c.advance;
      if (request.wrap && !space && hasInk && x + advance > maxWidth) {
        // There is ink before i on this line, so either choice moves forward.
        if (lastBreak > lineStart) {
          next = lastBreak;
        } else {
          // No place to break: cut the word here, but move a character that may not begin a line back with it.
          result.wordBroken = true;
          next = i;
          while (next > lineStart + 1 &&
                 (m[static_cast<size_t>(next)].tag || NoLineStart(m[static_cast<size_t>(next)].cp)))
            --next;
          if (NoLineStart(m[static_cast<size_t>(next)].cp)) next = i;  // the whole line is such characters
          next = backOverTags(next, lineStart + 1);
        }
        continue;
      }
      x += advance;
      prev = i;
      if (!space) hasInk = true;
    }
    if (next < 0) break;
    starts.push_back(next);
    lineStart = next;
  }

  // Each line: where it starts, where its visible part ends, where the next begins, and its ink width.
  struct Line {
    int from = 0, visibleEnd = 0, to = 0;
    float inkWidth = 0;
    bool ellipsis = false;
  };
  auto inkWidthOf = [&](int from, int to) {
    float x = 0, ink = 0;
    int prev = -1;
    for (int k = from; k < to; ++k) {
      const Measured& c = m[static_cast<size_t>(k)];
      if (!c.drawn) continue;
      x += kerning(prev, k) + c.advance;
      prev = k;
      if (!IsSpace(c.cp)) ink = x;
    }
    return ink;
  };
  std::vector<Line> lines;
  for (size_t k = 0; k < starts.size(); ++k) {
    Line line;
    line.from = starts[k];
    line.to = line.visibleEnd = k + 1 < starts.size() ? starts[k + 1] : n;
    line.inkWidth = inkWidthOf(line.from, line.to);
    lines.push_back(line);
  }

  const float lineHeight = request.primary->lineHeight();
  const float step = lineHeight * request.lineSpacing;

  // The ellipsis, in the face that has it, or three full stops.
  std::vector<std::pair<char32_t, int>> ellipsis;
  float ellipsisWidth = 0;
  if (request.ellipsize && !lines.empty()) {
    // The lines whose bottom stays in the box; the first is kept whatever its height.
    size_t keep = 1;
    while (keep < lines.size() && static_cast<float>(keep) * step + lineHeight <= request.box.height + kFitSlack)
      ++keep;
    if (keep < lines.size()) {
      lines.resize(keep);
      lines.back().to = n;
      lines.back().ellipsis = true;
      result.cut = true;
    }
    if (request.primary->HasGlyph(U'…')) {
      ellipsis = {{U'…', 0}};
    } else if (request.fallback && request.fallback->HasGlyph(U'…')) {
      ellipsis = {{U'…', 1}};
    } else {
      ellipsis = {{U'.', 0}, {U'.', 0}, {U'.', 0}};
    }
    for (const auto& [cp, font] : ellipsis)
      ellipsisWidth += fonts[font]->Advance(cp);
    for (Line& line : lines) {
      if (line.inkWidth > maxWidth + kFitSlack) line.ellipsis = true;
      if (!line.ellipsis) continue;
      result.cut = true;
      // The longest start of the line that leaves room for the ellipsis; at least one character.
      int end = line.visibleEnd;
      while (end > line.from + 1 && inkWidthOf(line.from, end) + ellipsisWidth > maxWidth)
        --end;
      // Trailing spaces and line breaks before the ellipsis would only push it away.
      while (end > line.from + 1 &&
             (IsSpace(m[static_cast<size_t>(end - 1)].cp) || !m[static_cast<size_t>(end - 1)].drawn))
        --end;
      line.visibleEnd = end;
      line.inkWidth = inkWidthOf(line.from, end) + ellipsisWidth;
    }
  }

  // Pass 2: positions.
  const int lineCount = static_cast<int>(lines.size());
  const float blockHeight = lineCount > 0 ? static_cast<float>(lineCount - 1) * step + lineHeight : 0.0f;
  const float ay = AlignY(request.alignment), ax = AlignX(request.alignment);
  const float blockTop = request.box.yMax() - (request.box.height - blockHeight) * ay;
  const float ascent = request.primary->ascent();
  result.height = blockHeight;

  result.metrics.characters.resize(chars.size());
  for (int k = 0; k < n; ++k)
    result.metrics.characters[static_cast<size_t>(k)].byteOffset = chars[static_cast<size_t>(k)].byteOffset;
  int visibleCount = n;
  for (int lineIndex = 0; lineIndex < lineCount; ++lineIndex) {
    const Line& line = lines[static_cast<size_t>(lineIndex)];
    const float top = blockTop - static_cast<float>(lineIndex) * step;
    result.metrics.lines.push_back({top, lineHeight, line.from});
    result.width = std::max(result.width, line.inkWidth);
    const float offset = request.box.xMin() + (request.box.width - line.inkWidth) * ax;
    float x = 0;
    int prev = -1;
    for (int k = line.from; k < line.visibleEnd; ++k) {
      const Measured& c = m[static_cast<size_t>(k)];
      TextCharInfo& info = result.metrics.characters[static_cast<size_t>(k)];
      if (!c.drawn) {
        info.cursorX = offset + x;
        info.width = 0;
        continue;
      }
      x += kerning(prev, k);
      prev = k;
      info.cursorX = offset + x;
      info.width = c.advance;
      if (!IsSpace(c.cp)) {
        PlacedGlyph g;
        g.codepoint = c.cp;
        g.charIndex = k;
        g.font = c.font;
        g.x = offset + x;
        g.lineTop = top;
        g.baseline = top - ascent;
        g.color = chars[static_cast<size_t>(k)].color;
        result.glyphs.push_back(g);
      }
      x += c.advance;
    }
    if (!line.ellipsis) continue;
    // The cut characters sit, zero wide, where the ellipsis begins.
    for (int k = line.visibleEnd; k < line.to; ++k)
      result.metrics.characters[static_cast<size_t>(k)].cursorX = offset + x;
    const std::optional<Color> colour =
        line.visibleEnd > line.from ? chars[static_cast<size_t>(line.visibleEnd - 1)].color : std::nullopt;
    for (const auto& [cp, font] : ellipsis) {
      PlacedGlyph g;
      g.codepoint = cp;
      g.charIndex = line.visibleEnd;
      g.font = font;
      g.x = offset + x;
      g.lineTop = top;
      g.baseline = top - ascent;
      g.color = colour;
      result.glyphs.push_back(g);
      x += fonts[font]->Advance(cp);
    }
    if (lineIndex == lineCount - 1) visibleCount = line.visibleEnd;
  }
  result.metrics.visibleCharacterCount = visibleCount;
  return result;
}

FittedText LayOutToFit(TextLayoutRequest request, int pixelSize, int minPixelSize, const FaceSource& faces) {
  const int floor = std::clamp(minPixelSize, 1, std::max(pixelSize, 1));
  auto layOut = [&](int size, bool ellipsize) {
    const FacesAtSize f = faces(size);
    request.primary = f.primary;
    request.fallback = f.fallback;
    request.ellipsize = ellipsize;
    return FittedText{LayOutText(request), size};
  };
  FittedText best = layOut(pixelSize, false);
  if (request.box.width <= 0 || request.box.height <= 0 || best.layout.Fits(request.box)) return best;
  // Sizes fit from the floor up to some size and not above it (the text only grows with its size): the largest
  // that fits is found in a few layouts, each of which may open the faces at another size.
  int lo = floor, hi = pixelSize - 1;
  std::optional<FittedText> fitting;
  while (lo <= hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    FittedText at = layOut(mid, false);
    if (at.layout.Fits(request.box)) {
      fitting = std::move(at);
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (fitting) return std::move(*fitting);
  return layOut(floor, true);
}

}  // namespace engine
