// Text layout over fixed glyph widths: markup, line breaks (the kinsoku rule, Korean between words), fitting a text
// to its box, and the metrics the word-under-the-pointer lookup reads.
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using engine::LayOutText;
using engine::TextAnchor;
using engine::TextLayoutRequest;

namespace {

// Every character 10 px wide (CJK 20), lines 20 px apart, baseline 16 px below a line's top; no kerning.
class FixedFont : public engine::GlyphMeasure {
 public:
  bool HasGlyph(char32_t) const override { return true; }
  float Advance(char32_t c) const override { return engine::IsCjk(c) ? 20.0f : 10.0f; }
  float Kerning(char32_t, char32_t) const override { return 0; }
  float ascent() const override { return 16; }
  float lineHeight() const override { return 20; }
};

const FixedFont kFont;

TextLayoutRequest Request(std::string_view text, float width, TextAnchor alignment = TextAnchor::UpperLeft) {
  TextLayoutRequest r;
  r.source = text;
  r.primary = &kFont;
  r.box = {0, -200, width, 200};  // top edge at y = 0
  r.alignment = alignment;
  return r;
}

std::vector<int> LineStarts(const engine::TextLayout& layout) {
  std::vector<int> out;
  for (const auto& l : layout.metrics.lines)
    out.push_back(l.startCharIdx);
  return out;
}

}  // namespace

TEST(TextLayoutTest, ColourTagsAreMarkedAndKeepTheirPlaceInTheSource) {
  struct Case {
    const char* source;
    std::string tagMask;  // 't' for a tag character, '.' for text
    bool colouredLast;    // the last character carries a colour
  };
  const Case cases[] = {
      {"a<color=#ff0000>b</color>c", "." + std::string(15, 't') + "." + std::string(8, 't') + ".", false},
      {"<color=#00ff0080>x", std::string(17, 't') + ".", true},
      // Not tags: a bad colour, a short colour, a close with nothing open.
      {"<color=#ff00zz>y", std::string(16, '.'), false},
      {"<color=#fff>y", std::string(13, '.'), false},
      {"</color>z", std::string(9, '.'), false},
  };
  for (const Case& c : cases) {
    const auto chars = engine::ParseMarkup(c.source);
    std::string mask;
    for (const auto& ch : chars)
      mask += ch.tag ? 't' : '.';
    EXPECT_EQ(mask, c.tagMask) << c.source;
    EXPECT_EQ(chars.back().color.has_value(), c.colouredLast) << c.source;
  }
  const auto half = engine::ParseMarkup("<color=#00ff0080>x");
  EXPECT_EQ(*half.back().color, engine::Color::FromBytes(0, 255, 0, 128));

  // Multi-byte characters: one entry per code point, byte offsets into the UTF-8 source.
  const auto cyrillic = engine::ParseMarkup("Да!");
  ASSERT_EQ(cyrillic.size(), 3u);
  EXPECT_EQ(cyrillic[1].byteOffset, 2);
  EXPECT_EQ(cyrillic[2].byteOffset, 4);
}

TEST(TextLayoutTest, LinesStartAtSourceIndicesWithTagsCounted) {
  // "Read the " is 9 characters; the tag opens at index 9 and "policy" starts at index 24.
  const std::string text = "Read the <color=#878fff>policy</color> now";
  // 95 px fit "Read the " (90) but not its "p"; then "policy" and its space, but not "now".
  auto layout = LayOutText(Request(text, 95));
  EXPECT_EQ(LineStarts(layout), (std::vector<int>{0, 9, 39}))
      << "the second line starts at the tag that colours its first word";

  const auto& m = layout.metrics;
  ASSERT_EQ(m.characters.size(), text.size());
  EXPECT_EQ(m.visibleCharacterCount, static_cast<int>(text.size()));
  EXPECT_FLOAT_EQ(m.lines[0].topY, 0);
  EXPECT_FLOAT_EQ(m.lines[1].topY, -20);
  EXPECT_FLOAT_EQ(m.lines[1].height, 20);

  // The word right after the tag: the tag's characters take no room at the cursor where "p" begins.
  for (int i = 9; i < 24; ++i) {
    EXPECT_FLOAT_EQ(m.characters[static_cast<size_t>(i)].width, 0) << i;
    EXPECT_FLOAT_EQ(m.characters[static_cast<size_t>(i)].cursorX, 0) << i;
  }
  EXPECT_FLOAT_EQ(m.characters[24].cursorX, 0);
  EXPECT_FLOAT_EQ(m.characters[24].width, 10);
  EXPECT_FLOAT_EQ(m.characters[25].cursorX, 10);
  // The glyphs of the link carry its colour; the rest do not.
  for (const auto& g : layout.glyphs)
    EXPECT_EQ(g.color.has_value(), g.charIndex >= 24 && g.charIndex < 30) << g.charIndex;

  // On one wide line, "p" sits right after "Read the ", tags in between adding nothing.
  layout = LayOutText(Request(text, 1000));
  EXPECT_EQ(LineStarts(layout), (std::vector<int>{0}));
  EXPECT_FLOAT_EQ(layout.metrics.characters[24].cursorX, 90);
  EXPECT_FLOAT_EQ(layout.metrics.characters[9].cursorX, 90);
}

TEST(TextLayoutTest, NewlinesWrappingAlignmentAndSpacing) {
  struct Case {
    const char* name;
    const char* text;
    float width;
    TextAnchor alignment;
    float spacing;
    std::vector<int> starts;
    float firstX;    // cursor of the first character
    float firstTop;  // top of the first line
    float step;      // from one line's top to the next
  };
  const Case cases[] = {
      {"newlines", "ab\ncd\n\nef", 500, TextAnchor::UpperLeft, 1, {0, 3, 6, 7}, 0, 0, 20},
      {"trailing newline opens a line", "ab\n", 500, TextAnchor::UpperLeft, 1, {0, 3}, 0, 0, 20},
      {"word too long for a line", "abcdefghij", 45, TextAnchor::UpperLeft, 1, {0, 4, 8}, 0, 0, 20},
      {"spaces hang at the break", "aa   bb", 45, TextAnchor::UpperRight, 1, {0, 5}, 25, 0, 20},
      {"centred", "abcd", 100, TextAnchor::UpperCenter, 1, {0}, 30, 0, 20},
      {"middle, spaced", "ab\ncd", 100, TextAnchor::MiddleLeft, 1.5f, {0, 3}, 0, -75, 30},
      {"lower", "ab\ncd", 100, TextAnchor::LowerLeft, 1, {0, 3}, 0, -160, 20},
      {"CJK breaks between characters", "漢字漢字漢字", 70, TextAnchor::UpperLeft, 1, {0, 3}, 0, 0, 20},
      {"but not before closing punctuation", "漢字漢。漢字", 70, TextAnchor::UpperLeft, 1, {0, 2, 5}, 0, 0, 20},
  };
  for (const Case& c : cases) {
    auto r = Request(c.text, c.width, c.alignment);
    r.lineSpacing = c.spacing;
    const auto layout = LayOutText(r);
    EXPECT_EQ(LineStarts(layout), c.starts) << c.name;
    ASSERT_FALSE(layout.metrics.characters.empty()) << c.name;
    EXPECT_FLOAT_EQ(layout.metrics.characters[0].cursorX, c.firstX) << c.name;
    EXPECT_FLOAT_EQ(layout.metrics.lines[0].topY, c.firstTop) << c.name;
    if (layout.metrics.lines.size() > 1) {
      EXPECT_FLOAT_EQ(layout.metrics.lines[0].topY - layout.metrics.lines[1].topY, c.step) << c.name;
    }
  }
}

TEST(TextLayoutTest, EmptyAndBrokenInputLayOutWithoutFailing) {
  EXPECT_TRUE(LayOutText(Request("", 100)).metrics.lines.empty());
  // A lone continuation byte and a truncated sequence: each byte one replacement character.
  const auto layout = LayOutText(Request("a\x80\xE3\x81", 100));
  EXPECT_EQ(layout.metrics.characters.size(), 4u);
  EXPECT_EQ(layout.glyphs.size(), 4u);
  EXPECT_EQ(layout.glyphs[1].codepoint, U'\xFFFD');
}

TEST(TextLayoutTest, LinesBreakByTheKinsokuRuleAndKoreanOnlyBetweenWords) {
  // Latin 10 px, CJK 20 px a character.
  struct Case {
    const char* name;
    const char* text;
    float width;
    std::vector<int> starts;
    bool wordBroken;
  };
  const Case cases[] = {
      {"Japanese between any two characters", "お問い合わせ", 100, {0, 5}, false},
      {"no small kana at a line start", "オプション", 60, {0, 2}, false},
      {"no prolonged sound mark at a line start", "コーヒー", 60, {0, 2}, false},
      {"no closing punctuation at a line start", "漢字漢。漢字", 70, {0, 2, 5}, false},
      {"no opening bracket at a line end", "漢字「漢字」", 60, {0, 2, 4}, false},
      {"Japanese after a Latin word", "OKをタップ", 40, {0, 3, 5}, false},
      {"Korean breaks at the space", "레벨 완료했어요", 100, {0, 3}, false},
      {"a Korean word longer than the line is cut", "엘리미네이터", 60, {0, 3}, true},
      {"a Korean particle stays with its Latin word", "Grumblenook에 오신", 130, {0, 13}, false},
      {"a cut word keeps its closing mark off the line start", "abcd!", 40, {0, 3}, true},
  };
  for (const Case& c : cases) {
    const auto layout = LayOutText(Request(c.text, c.width));
    EXPECT_EQ(LineStarts(layout), c.starts) << c.name;
    EXPECT_EQ(layout.wordBroken, c.wordBroken) << c.name;
  }
}

namespace {

// A face whose measures grow with its pixel size: Latin half the size wide, CJK the whole size; lines 1.2 sizes.
class ScaledFont : public engine::GlyphMeasure {
 public:
  explicit ScaledFont(int size) : size_(static_cast<float>(size)) {}
  bool HasGlyph(char32_t) const override { return true; }
  float Advance(char32_t c) const override { return engine::IsCjk(c) ? size_ : size_ * 0.5f; }
  float Kerning(char32_t, char32_t) const override { return 0; }
  float ascent() const override { return size_ * 0.9f; }
  float lineHeight() const override { return size_ * 1.2f; }

 private:
  float size_;
};

class ScaledFonts {
 public:
  engine::FaceSource source() {
    return [this](int size) {
      auto& font = fonts_[size];
      if (!font) font = std::make_unique<ScaledFont>(size);
      return engine::FacesAtSize{font.get(), nullptr};
    };
  }

 private:
  std::map<int, std::unique_ptr<ScaledFont>> fonts_;
};

}  // namespace

TEST(TextLayoutTest, TextTooLargeForItsBoxShrinksToFitAndIsCutOnlyAtTheFloor) {
  struct Case {
    const char* name;
    const char* text;
    float boxWidth, boxHeight;
    bool wrap;
    int size, floor;
    int expectedSize;
    bool cut;
  };
  const Case cases[] = {
      {"fits as it is", "Play", 200, 60, false, 40, 20, 40, false},
      {"one line, too wide: the largest size that fits", "Optionen", 160, 60, false, 56, 20, 40, false},
      {"wrapped, too tall: two lines at the largest size they fit", "Level complete!", 200, 70, true, 56, 20, 29,
       false},
      {"Japanese stays on one line rather than leave its last kana below", "お問い合わせ", 220, 60, true, 40, 20, 36,
       false},
      {"a Korean word is shrunk rather than cut", "엘리미네이터", 200, 60, true, 46, 20, 33, false},
      {"never under the floor: cut with an ellipsis", "Extraordinarily long caption", 100, 30, true, 40, 20, 20,
       true},
      {"a higher floor is kept too", "Extraordinarily long caption", 100, 40, false, 40, 30, 30, true},
  };
  ScaledFonts fonts;
  for (const Case& c : cases) {
    TextLayoutRequest r;
    r.source = c.text;
    r.box = {0, -c.boxHeight, c.boxWidth, c.boxHeight};
    r.wrap = c.wrap;
    r.alignment = TextAnchor::MiddleCenter;
    const engine::FittedText fitted = engine::LayOutToFit(r, c.size, c.floor, fonts.source());
    EXPECT_EQ(fitted.pixelSize, c.expectedSize) << c.name;
    EXPECT_EQ(fitted.layout.cut, c.cut) << c.name;
    if (!c.cut) {
      EXPECT_FALSE(fitted.layout.wordBroken) << c.name;
    }
    // Nothing leaves the box, cut or not.
    const ScaledFont font(fitted.pixelSize);
    for (const auto& g : fitted.layout.glyphs) {
      EXPECT_GE(g.x, -0.5f) << c.name << ": glyph " << g.charIndex;
      EXPECT_LE(g.x + font.Advance(g.codepoint), c.boxWidth + 0.5f) << c.name << ": glyph " << g.charIndex;
    }
    ASSERT_FALSE(fitted.layout.metrics.lines.empty()) << c.name;
    const auto& last = fitted.layout.metrics.lines.back();
    EXPECT_LE(fitted.layout.metrics.lines.front().topY, 0.5f) << c.name;
    EXPECT_GE(last.topY - last.height, -c.boxHeight - 0.5f) << c.name;
    if (c.cut) {
      EXPECT_EQ(fitted.layout.glyphs.back().codepoint, U'…') << c.name;
      EXPECT_LT(fitted.layout.metrics.visibleCharacterCount, static_cast<int>(std::string_view(c.text).size()))
          << c.name;
    }
  }
}
