#pragma once
// A text label: a string laid out inside its element's rectangle in one of the faces, with colour markup, and the
// metrics that tell which character lies under a point.
//
// A text too large for its rectangle is laid out smaller, never over the edges: the largest whole pixel size from
// fontSize down to minFontSize at which it fits, and only at that floor is the rest cut with an ellipsis
// (text_layout.h). Labels outside a rectangle, or with shrinkToFit off, keep their size and may overflow.
//
// Fields are plain data that game code may set at any time; the label lays itself out again only when something
// that changes the layout changed (text, face, size, floor, alignment, spacing, wrapping, rectangle, the canvas's
// scale), and renders its texture again only when the layout, its outline or its colour (not its alpha) changed,
// never once per frame. Colour tags keep their own colour; the label's alpha fades them and the outline too.
//
// Sizes are in canvas units. The text is laid out at pixels-per-unit = the canvas's scale factor, so glyphs are
// rasterised at the size they take on the screen; metrics() reports label pixels with that factor (text_layout.h).
// A label outside any canvas lays out at one pixel per unit.
//
// Fonts come from the interface subsystem (event_system.h). Without it, or when a face is missing, the label draws
// nothing and its metrics are empty (logged once); it never fails.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/draw_list.h"
#include "engine/scene/field_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

// The faces of the interface. Main is the reading face of longer texts; Display the rounded, heavy face of titles
// and buttons. The two alternatives are their Chinese, Japanese and Korean partners, which a language file switches
// a label to; each face lends its partner the characters it lacks.
enum class FontFace { Main, Alternative, Display, AlternativeDisplay };
inline constexpr int kFontFaceCount = 4;

template <>
struct EnumNames<FontFace> {
  static constexpr std::array<std::pair<std::string_view, FontFace>, kFontFaceCount> values{
      {{"main", FontFace::Main},
       {"alternative", FontFace::Alternative},
       {"display", FontFace::Display},
       {"alternativeDisplay", FontFace::AlternativeDisplay}}};
};

// The face a face borrows missing characters from, and the face a language file's switch turns it into.
FontFace PartnerFace(FontFace face);
FontFace AlternativeOf(FontFace face);

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> values{{
      {"UpperLeft", TextAnchor::UpperLeft},
      {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},
      {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter},
      {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},
      {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight},
  }};
};

class Text : public Graphic {
 public:
  std::string text;
  FontFace font = FontFace::Main;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;  // a multiplier of the face's line height
  bool wrap = true;          // break lines at the rectangle's right edge
  // A text too large for its rectangle is laid out smaller, down to minFontSize; at that floor what still does not
  // fit is cut with an ellipsis. Translations differ in length by half and more: without this they leave their boxes.
  bool shrinkToFit = true;
  int minFontSize = 24;
  // An ink ring around the letters (canvas units; 0 for none), drawn under all of them: titles and captions stay
  // legible over art of their own colour, the storybook look of the game's outlined drawings.
  float outlineWidth = 0;
  Color outlineColor = Color::FromBytes(0x2a, 0x18, 0x50, 0xff);

  // The switch a language file asks for: CJK text shows in the alternative of the label's face.
  void UseAlternativeFont() { font = AlternativeOf(font); }
  float pixelsPerUnit() const;
  // The pixel size the text is laid out at now: fontSize at the canvas's scale, or less where it had to shrink.
  int laidOutPixelSize();

  // The layout of the current text, laid out now if anything changed since the last call.
  const TextLayoutMetrics& metrics();

  // For the draw pass: the rendered label, the texture's rectangle in local units (it may reach past the element's
  // rectangle when text overflows) and the colour to draw it with. nullptr when there is nothing to draw.
  struct Rendered {
    std::shared_ptr<Texture> texture;
    Rect box;
    Color color;
  };
  const Rendered* Render();
  // How many times the label has been rasterised: the cache's own check, for tests and diagnostics.
  int renderCount() const { return renderCount_; }

 private:
  struct LayoutKey {
    std::string text;
    FontFace font = FontFace::Main;
    int pixelSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0;
    bool wrap = true;
    bool shrinkToFit = true;
    int minPixelSize = 0;
    float outlineWidth = 0;
    Color outlineColor;
    Rect box;
    float pixelsPerUnit = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey CurrentKey() const;
  bool LayOut();  // false when the label cannot be laid out (no fonts)

  bool laidOut_ = false;
  LayoutKey key_;
  TextLayout layout_;
  int pixelSize_ = 0;  // of layout_
  bool fontsOk_ = false;
  // The texture, and the layout generation and colour it was rendered for.
  Rendered rendered_;
  bool renderedValid_ = false;
  uint64_t layoutGeneration_ = 0, renderedGeneration_ = 0;
  Color renderedRgb_;
  int renderCount_ = 0;
};

}  // namespace engine
