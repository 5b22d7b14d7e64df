// Labels on real fonts: every language of the game renders, colour markup is drawn in its colour, the texture is
// cached, and the metrics are in label pixels.
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/ui/font_library.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Text;
using engine::Vec2;
using ui_test::UiHarness;

namespace {

// Without a canvas object the label gets a new canvas of its own. A test that makes several labels
// passes one in so they share it. The fields set here are only starting values: tests change them
// afterwards, and the next call to metrics() or Render() picks the change up.
Text& MakeLabel(UiHarness& h, const std::string& text, Vec2 size, engine::SceneObject* canvasObject = nullptr) {
  if (!canvasObject) canvasObject = &h.MakeCanvas("Canvas").object();
  auto& o = h.MakeElement(*canvasObject, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, false);
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = 40;
  return label;
}

// Texels of the label's texture with coverage, and the share of them close to a colour.
struct Ink {
  // Matching texels are counted among the covered ones, so matching equals covered only when every
  // solid texel has the colour.
  int covered = 0, matching = 0;
};
// Scans the full height of columns fromX up to but not including toX, clamped to the texture, so a
// range computed from cursors may stick out at either end. The alpha of the colour passed in is
// not compared.
Ink InkIn(const engine::Texture& t, int fromX, int toX, engine::Color colour) {
  Ink ink;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = std::max(fromX, 0); x < std::min(toX, t.width()); ++x) {
      const engine::Color c = t.Texel(x, y);
      // Faint texels at the soft edges of letters are left out, so only nearly solid ink is
      // counted.
      if (c.a < 0.8f) continue;
      ++ink.covered;
      if (std::fabs(c.r - colour.r) < 0.05f && std::fabs(c.g - colour.g) < 0.05f && std::fabs(c.b - colour.b) < 0.05f)
        ++ink.matching;
    }
  }
  return ink;
}

}  // namespace

TEST(TextTest, EveryLanguageOfTheGameRendersInTheReadingAndTheDisplayFaces) {
  struct Case {
    const char* language;
    const char* text;
    bool cjk;  // the language file switches its labels to the alternative faces
  };
  const Case cases[] = {
      {"English", "Tap to start", false},
      {"Russian", "Нажмите, чтобы начать. Ёё", false},
      {"German", "Zum Starten tippen: äöü ÄÖÜ ß", false},
      {"French", "Touchez pour commencer : éèêç œ «»", false},
      {"Spanish", "¡Toca para empezar! ñ ¿", false},
      {"Italian", "Tocca per iniziare: àèìòù", false},
      {"Japanese", "タップしてスタート。", true},
      {"Korean", "탭하여 시작하세요", true},
      {"ChineseSimplified", "点击开始游戏", true},
      {"ChineseTraditional", "點擊開始遊戲", true},
      {"Dutch", "Tik om te beginnen: ĳ ë", false},
      {"Turkish", "Başlamak için dokunun: ğĞ şŞ ıİ çÇ öÖ üÜ", false},
      {"Portuguese", "Toque para começar: ãõ áéíóú ç", false},
  };
  UiHarness h;
  // All the labels pile up at the centre of this one canvas. That does no harm, because each check
  // reads a label's own texture and metrics, not the composed screen.
  auto& canvas = h.MakeCanvas("Canvas");
  engine::FontLibrary& fonts = h.events().fonts();
  for (const auto face : {engine::FontFace::Main, engine::FontFace::Display}) {
    for (const Case& c : cases) {
      const engine::FontFace asked = c.cjk ? engine::AlternativeOf(face) : face;
      const std::string name = std::string(c.language) + " in face " + std::to_string(static_cast<int>(asked));
      EXPECT_FALSE(fonts.Substituted(asked)) << name << ": scripts/install-deps.sh installs every face";
      Text& label = MakeLabel(h, c.text, {1800, 200}, &canvas.object());
      label.font = face;
      // The face has to be set first: the switch starts from the label's current face, and the
      // assertion below expects the partner of that face.
      if (c.cjk) label.UseAlternativeFont();
      ASSERT_EQ(label.font, asked) << name;
      const auto* measure = fonts.Get(asked, 40);
      ASSERT_NE(measure, nullptr) << name << ": the face is missing on this machine";
      for (const auto& ch : engine::ParseMarkup(c.text)) {
        // Spaces draw no ink, so a face is not required to have a glyph for them.
        if (ch.codepoint == ' ') continue;
        EXPECT_TRUE(measure->HasGlyph(ch.codepoint)) << name << ": U+" << std::hex << static_cast<int>(ch.codepoint);
      }
      const Text::Rendered* drawn = label.Render();
      ASSERT_NE(drawn, nullptr) << name;
      // Only the covered count is read here, so the white passed in has no effect on the result.
      EXPECT_GT(InkIn(*drawn->texture, 0, drawn->texture->width(), {1, 1, 1, 1}).covered, 20) << name;
      EXPECT_EQ(label.metrics().lines.size(), 1u) << name;
    }
  }

  // A Latin-face label given CJK text still shows it, in the partner face.
  for (const auto face : {engine::FontFace::Main, engine::FontFace::Display}) {
    Text& mixed = MakeLabel(h, "Go 開始", {1000, 200}, &canvas.object());
    mixed.font = face;
    const auto& m = mixed.metrics();
    // One entry per code point: G, o, the space, then the two CJK characters at 3 and 4, whose
    // widths must not be zero.
    ASSERT_EQ(m.characters.size(), 5u);
    EXPECT_GT(m.characters[3].width, 0);
    EXPECT_GT(m.characters[4].width, 0);
  }
}

TEST(TextTest, ALabelTooLargeForItsBoxIsDrawnSmallerInsideIt) {
  UiHarness h;
  Text& label = MakeLabel(h, "Optionen", {200, 60});
  label.font = engine::FontFace::Display;
  label.fontSize = 52;
  label.wrap = false;
  // The box is 200 units wide around the label's centre, so its edges are at -100 and 100. Cursors
  // are in label pixels, hence the scaling, with half a unit of slack. Characters without width
  // are skipped, and a layout with no lines counts as a failure, so an empty label cannot pass.
  const auto inside = [&] {
    const auto& m = label.metrics();
    for (const auto& c : m.characters) {
      if (c.width > 0 && (c.cursorX < -100.5f * m.pixelsPerUnit || c.cursorX + c.width > 100.5f * m.pixelsPerUnit))
        return false;
    }
    return !m.lines.empty();
  };
  EXPECT_LT(label.laidOutPixelSize(), 52);
  EXPECT_GE(label.laidOutPixelSize(), label.minFontSize);
  EXPECT_TRUE(inside());
  const Text::Rendered* drawn = label.Render();
  ASSERT_NE(drawn, nullptr);
  EXPECT_LE(drawn->box.width, 201.0f) << "the drawn text stays in its box";

  label.shrinkToFit = false;
  EXPECT_EQ(label.laidOutPixelSize(), 52);
  EXPECT_FALSE(inside()) << "without fitting the same text overflows";
}

TEST(TextTest, ColourMarkupIsDrawnInItsColourAndTheRestInTheLabelsColour) {
  UiHarness h;
  Text& label = MakeLabel(h, "plain <color=#ff0000>red</color>", {1000, 100});
  label.SetColor({0, 0, 1, 1});
  const Text::Rendered* drawn = label.Render();
  ASSERT_NE(drawn, nullptr);
  const auto& m = label.metrics();
  // Texture columns of "plain" and of "red" (the texture starts at its leftmost ink).
  const float ppu = m.pixelsPerUnit;
  // The box is in canvas units and the cursors are in label pixels, so the box's left edge is
  // scaled before it is subtracted. At one pixel per unit, a box starting at -50 puts a cursor at
  // -30 in column 20.
  const int origin = static_cast<int>(std::lround(drawn->box.x * ppu));
  const auto column = [&](int charIndex) {
    return static_cast<int>(std::lround(m.characters[static_cast<size_t>(charIndex)].cursorX)) - origin;
  };
  // "plain " is 0..5, the tag 6..20, "red" 21..23.
  const int redFrom = column(21), redTo = column(23) + static_cast<int>(m.characters[23].width);
  // Index 5 is the space, so its cursor ends the range right after the "n".
  const Ink plain = InkIn(*drawn->texture, 0, column(5), {0, 0, 1, 1});
  const Ink red = InkIn(*drawn->texture, redFrom, redTo, {1, 0, 0, 1});
  EXPECT_GT(plain.covered, 20);
  // Equality also needs texels to hold the plain colour, not multiplied by coverage: an edge texel
  // at 0.8 alpha would otherwise read 0.8 blue and miss the 0.05 tolerance.
  EXPECT_EQ(plain.matching, plain.covered) << "untagged text takes the label's colour";
  EXPECT_GT(red.covered, 20);
  EXPECT_EQ(red.matching, red.covered) << "tagged text keeps the tag's colour";
  // The label's alpha goes onto the quad, for tagged text too.
  label.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(label.Render()->color.a, 0.25f);
}

TEST(TextTest, TheTextureIsRenderedAgainOnlyWhenTextFontSizeOrColourChange) {
  UiHarness h;
  Text& label = MakeLabel(h, "Cached", {600, 100});
  struct Step {
    const char* change;
    std::function<void()> apply;
    // The steps share one label and the count accumulates, so adding or moving a row shifts the
    // totals of those after it.
    int renders;  // total after the change
  };
  const Step steps[] = {
      {"first draw", [] {}, 1},
      {"nothing", [] {}, 1},
      {"alpha only (a fade)", [&] { label.SetAlpha(0.5f); }, 1},
      {"text", [&] { label.text = "Changed"; }, 2},
      {"same text again", [&] { label.text = "Changed"; }, 2},
      {"size", [&] { label.fontSize = 60; }, 3},
      {"colour",
       [&] {
         // The alpha stays at the 0.5 set by the fade step, so the new picture is due to the red,
         // green and blue values alone.
         label.SetColor({1, 0, 0, 0.5f});
       },
       4},
      {"face", [&] { label.UseAlternativeFont(); }, 5},
      {"line spacing", [&] { label.lineSpacing = 1.5f; }, 6},
  };
  for (const Step& s : steps) {
    s.apply();
    label.Render();
    // The second call, with nothing changed in between, must reuse the texture; otherwise the
    // total would be one too high.
    label.Render();
    EXPECT_EQ(label.renderCount(), s.renders) << s.change;
  }
}

TEST(TextTest, AnOutlineRingsTheLettersInItsColourUnderThem) {
  UiHarness h;
  Text& label = MakeLabel(h, "I", {400, 200});
  label.font = engine::FontFace::Display;
  label.fontSize = 80;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.SetColor({1, 1, 1, 1});
  const engine::Texture& plain = *label.Render()->texture;
  // Width and middle column are copied into integers now, because a later Render() may replace the
  // texture this reference points to.
  const int plainWidth = plain.width();
  const int plainMiddle = InkIn(plain, plainWidth / 2, plainWidth / 2 + 1, {1, 1, 1, 1}).matching;
  ASSERT_GT(plainMiddle, 20);

  label.outlineWidth = 6;
  label.outlineColor = {1, 0, 0, 1};
  const Text::Rendered* drawn = label.Render();
  ASSERT_NE(drawn, nullptr);
  const engine::Texture& t = *drawn->texture;
  EXPECT_EQ(label.renderCount(), 2) << "a new outline is a new picture";
  // 6 on the left and 6 on the right make 12, with 2 texels of tolerance.
  EXPECT_NEAR(t.width(), plainWidth + 12, 2) << "the ring adds its width on both sides";
  EXPECT_GT(InkIn(t, 0, t.width(), {1, 0, 0, 1}).matching, 20) << "the ring in its colour";
  // The bar of the I is narrower than the ring is wide: only a letter drawn over the ring keeps its middle white.
  EXPECT_NEAR(InkIn(t, t.width() / 2, t.width() / 2 + 1, {1, 1, 1, 1}).matching, plainMiddle, 2)
      << "the letter lies over the ring";
}

TEST(TextTest, MetricsAreInLabelPixelsAtTheCanvasScale) {
  // A 1280x720 screen: 2/3 of a pixel per canvas unit.
  UiHarness h(ui_test::Options(1280, 720));
  Text& label = MakeLabel(h, "one\ntwo", {600, 300});
  label.alignment = engine::TextAnchor::UpperLeft;
  const auto& m = label.metrics();
  EXPECT_NEAR(m.pixelsPerUnit, 2.0f / 3.0f, 1e-5f);
  ASSERT_EQ(m.lines.size(), 2u);
  // The label is 300 units high and centred, so its top is at 150 units, or 100 label pixels at
  // this scale. In the same way the left edge at -300 units becomes -200.
  EXPECT_NEAR(m.lines[0].topY, 150.0f * m.pixelsPerUnit, 1e-3f) << "the rectangle's top, in label pixels";
  EXPECT_NEAR(m.characters[0].cursorX, -300.0f * m.pixelsPerUnit, 1e-3f) << "the rectangle's left edge";
  // The newline counts as a character: "one" takes 0 to 2, the newline 3, and "two" starts at 4.
  EXPECT_EQ(m.lines[1].startCharIdx, 4);
  // The face is opened at the size the text takes on screen.
  const float big = m.lines[0].height;
  label.fontSize = 80;
  // Doubling the font size should about double the line height; 1.8 leaves room for rounding in
  // the face's measures.
  EXPECT_GT(label.metrics().lines[0].height, 1.8f * big);
}

TEST(TextTest, WithoutTheInterfaceSubsystemALabelIsEmptyAndNothingFails) {
  // The plain engine harness is used here, and the object gets no canvas or rectangle. Metrics can
  // still be read and are empty, while Render() returns null, so callers have to check its result
  // before using the texture.
  testing_support::EngineHarness h(ui_test::Options());
  auto& o = h.engine().world().CreateObject("Label");
  auto& label = o.AddComponent<Text>();
  label.text = "nobody lays me out";
  EXPECT_TRUE(label.metrics().lines.empty());
  EXPECT_EQ(label.Render(), nullptr);
}
