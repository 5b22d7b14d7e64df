#pragma once
// Whether a label shows all of its text inside its own box: no glyph past its edges, no line above or below it,
// nothing cut off with an ellipsis, and no word broken in two (Chinese and Japanese may break between characters,
// Korean and the rest only at spaces). The check behind the tests that play every language on the real screens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace text_fit {

inline ::testing::AssertionResult FitsUncut(engine::Text& label) {
  const engine::TextLayoutMetrics& m = label.metrics();
  const engine::Rect box = label.object().GetComponent<engine::RectTransform>()->rect();
  const float ppu = m.pixelsPerUnit, slack = 0.5f;
  const std::string what = "\"" + label.text + "\" (" + label.object().name() + ")";
  if (m.lines.empty()) return ::testing::AssertionFailure() << what << " was not laid out";
  if (m.visibleCharacterCount < static_cast<int>(m.characters.size()))
    return ::testing::AssertionFailure() << what << " is cut short even at its smallest size";
  const std::vector<engine::MarkupChar> source = engine::ParseMarkup(label.text);
  for (size_t k = 0; k < m.characters.size(); ++k) {
    const engine::TextCharInfo& c = m.characters[k];
    // Spaces at a break hang past the edge by design: they are not drawn.
    if (source[k].codepoint == U' ') continue;
    if (c.width > 0 && (c.cursorX < box.xMin() * ppu - slack || c.cursorX + c.width > box.xMax() * ppu + slack))
      return ::testing::AssertionFailure() << what << " is wider than its " << box.width << " units";
  }
  const engine::TextLineInfo& last = m.lines.back();
  if (m.lines.front().topY > box.yMax() * ppu + slack || last.topY - last.height < box.yMin() * ppu - slack)
    return ::testing::AssertionFailure() << what << " is taller than its " << box.height << " units";
  for (size_t i = 1; i < m.lines.size(); ++i) {
    const auto at = static_cast<size_t>(m.lines[i].startCharIdx);
    const char32_t before = source[at - 1].codepoint, first = source[at].codepoint;
    if (before != U' ' && before != U'\n' && !engine::BreaksBetweenCharacters(before) &&
        !engine::BreaksBetweenCharacters(first))
      return ::testing::AssertionFailure() << what << " breaks inside a word at line " << i + 1;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace text_fit
