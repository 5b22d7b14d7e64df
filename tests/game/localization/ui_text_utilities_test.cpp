// The word under the pointer in a label, as the consent screen's links use it.
#include "game/localization/ui_text_utilities.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 px wide, lines 20 px high: positions are easy to compute by hand.
class FixedMeasure : public engine::GlyphMeasure {
 public:
  bool HasGlyph(char32_t) const override { return true; }
  float Advance(char32_t) const override { return 10; }
  float Kerning(char32_t, char32_t) const override { return 0; }
  float ascent() const override { return 16; }
  float lineHeight() const override { return 20; }
};

engine::TextLayoutMetrics Lay(const std::string& text) {
  FixedMeasure measure;
  engine::TextLayoutRequest request;
  request.source = text;
  request.primary = &measure;
  request.box = engine::Rect{0, -100, 1000, 100};
  request.alignment = engine::TextAnchor::UpperLeft;
  return engine::LayOutText(request).metrics;
}

}  // namespace

TEST(UITextUtilitiesTest, FindsTheWordUnderAPointWithItsColourMarkup) {
  const std::string text = "Read our <color=#878fff>policy</color> now\nand <color=#878ffe>terms</color>";
  const auto metrics = Lay(text);
  ASSERT_EQ(metrics.lines.size(), 2u);
  struct Case {
    engine::Vec2 point;
    std::string word;
  };
  const Case cases[] = {
      {{95, -10}, " <color=#878fff>policy</color>"},  // a word right after a colour tag comes with the tag
      {{41, -10}, ""},                                   // over a space
      {{15, -10}, "Read"},
      {{75, -30}, " <color=#878ffe>terms</color>"},     // second line
      {{900, -10}, ""},                                  // past the end of the first line: its line break
      {{5, -500}, ""},                                   // below every line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::UITextUtilities::FindIntersectingWordAt(text, metrics, c.point), c.word)
        << "at " << c.point.x << ", " << c.point.y;
  }
}
