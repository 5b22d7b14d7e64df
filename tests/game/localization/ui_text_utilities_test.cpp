// The word under the pointer in a label, as the consent screen's links use it.
#include "game/localization/ui_text_utilities.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/engine_harness.h"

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
      {{41, -10}, ""},                                // over a space
      {{15, -10}, "Read"},
      {{75, -30}, " <color=#878ffe>terms</color>"},  // second line
      {{900, -10}, ""},                              // past the end of the first line: its line break
      {{5, -500}, ""},                               // below every line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::UITextUtilities::FindIntersectingWordAt(text, metrics, c.point), c.word)
        << "at " << c.point.x << ", " << c.point.y;
  }
}

TEST(UITextUtilitiesTest, AWordIsCutAtTheNearestLineBreakAndTagsWithoutSpacesBelongToIt) {
  struct Case {
    const char* name;
    std::string text;
    engine::Vec2 point;
    std::string word;
  };
  const Case cases[] = {
      // Two breaks before the word and no space between them: only the word's own line counts.
      {"third line", "Title\nSub\n<color=#878fff>policy</color>", {22, -50}, "<color=#878fff>policy</color>"},
      {"middle line", "Title\nSub\nEnd", {12, -30}, "Sub"},
      {"tag glued to the word before",
       "See:<color=#878fff>terms</color> ok",
       {63, -10},
       "See:<color=#878fff>terms</color>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game::UITextUtilities::FindIntersectingWordAt(c.text, Lay(c.text), c.point), c.word);
  }
}

// A real label on a 1280x720 screen, where a canvas unit is 2/3 of a label pixel: the screen point must reach
// the metrics through the canvas and that factor on both axes.
TEST(UITextUtilitiesTest, FindsTheWordUnderAScreenPointOnALaidOutLabel) {
  testing_support::HarnessOptions options;
  options.app.screenWidth = 1280;
  options.app.screenHeight = 720;
  testing_support::EngineHarness harness(options);
  engine::World& world = harness.engine().world();
  engine::SceneObject& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  engine::SceneObject& labelObject = world.CreateObject("Label", &canvasObject);
  auto& rect = labelObject.AddComponent<engine::RectTransform>();
  rect.sizeDelta = {900, 300};
  rect.SetAnchoredPosition({120, -80});
  auto& label = labelObject.AddComponent<engine::Text>();
  label.text = "Read our\n<color=#878fff>policy</color> today";
  harness.Step();

  const engine::TextLayoutMetrics& metrics = label.metrics();
  ASSERT_EQ(metrics.lines.size(), 2u) << "fonts are needed to lay the label out";
  ASSERT_NEAR(metrics.pixelsPerUnit, 720.0f / 1080.0f, 1e-4f);
  struct Case {
    size_t character;  // index in the source, tags counted
    std::string word;
  };
  const Case cases[] = {
      {2, "Read"},                            // 'a'
      {26, "<color=#878fff>policy</color>"},  // 'l' of policy, second line
      {41, " today"},                         // 'd', with the space before it
      {8, ""},                                // the line break
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    ASSERT_LT(c.character, metrics.characters.size());
    const engine::TextCharInfo& ch = metrics.characters[c.character];
    const engine::TextLineInfo& line = metrics.lines[c.character < 9 ? 0 : 1];
    const engine::Vec2 local{(ch.cursorX + ch.width * 0.4f) / metrics.pixelsPerUnit,
                             (line.topY - line.height * 0.5f) / metrics.pixelsPerUnit};
    std::optional<engine::Vec2> screen = rect.LocalToScreen(local);
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(game::UITextUtilities::FindIntersectingWord(label, *screen), c.word);
  }
}
