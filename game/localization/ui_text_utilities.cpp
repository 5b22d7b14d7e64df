/*
 * Goes from a point to a text line, from the line to a character, and from that character's byte
 * offset to a cut in the source string, which is then widened both ways to the nearest space or
 * line break. FindIntersectingWord turns the screen point into label units, and
 * FindIntersectingWordAt does the rest from the string and the metrics alone. Lines are matched in
 * layout pixels but characters in label units, so y is multiplied by pixelsPerUnit while character
 * positions are divided by it.
 */
#include "game/localization/ui_text_utilities.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game::UITextUtilities {

namespace {

// The line under a height in label pixels: between two lines the nearer one; below the last, the line count.
int LineAt(const engine::TextLayoutMetrics& m, float y) {
  float previousBottom = 0;
  const int count = static_cast<int>(m.lines.size());
  for (int i = 0; i < count; ++i) {
    const float top = m.lines[static_cast<size_t>(i)].topY;
    const float height = m.lines[static_cast<size_t>(i)].height;
    // Heights fall going down the label. With one line ending at -20 and the next starting at -24,
    // y = -21 lies above the middle, -22, and gives the upper line. Above the first line the
    // result can be -1, which CharacterAt turns into character 0.
    if (y > top) return y > (previousBottom + top) / 2 ? i - 1 : i;
    if (y > top - height) return i;
    previousBottom = top - height;
  }
  return count;
}

int CharacterAt(const engine::TextLayoutMetrics& m, int line, float x) {
  const int lines = static_cast<int>(m.lines.size());
  if (lines == 0 || line < 0) return 0;
  if (line >= lines) return m.visibleCharacterCount;
  const int first = m.lines[static_cast<size_t>(line)].startCharIdx;
  const int last =
      line + 1 < lines ? m.lines[static_cast<size_t>(line) + 1].startCharIdx - 1 : m.visibleCharacterCount;
  const float ppu = m.pixelsPerUnit > 0 ? m.pixelsPerUnit : 1;
  for (int i = first; i <= last && i < m.visibleCharacterCount && i < static_cast<int>(m.characters.size()); ++i) {
    const float left = m.characters[static_cast<size_t>(i)].cursorX / ppu;
    const float right = left + m.characters[static_cast<size_t>(i)].width / ppu;
    // The right half of a character counts as the next one: with a left edge at 10 and a right
    // edge at 18, x = 13 stays here and x = 15 moves on.
    if (std::fabs(x - left) < std::fabs(x - right)) return i;
  }
  return last;
}

void DropLineFeeds(std::string& s) {
  std::erase_if(s, [](char c) { return c == '\n' || c == '\r'; });
}

}  // namespace

std::string FindIntersectingWordAt(const std::string& text, const engine::TextLayoutMetrics& metrics,
                                   engine::Vec2 localPoint) {
  const int index = CharacterAt(metrics, LineAt(metrics, localPoint.y * metrics.pixelsPerUnit), localPoint.x);
  if (index < 0 || index >= static_cast<int>(metrics.characters.size())) return {};
  const size_t cut = static_cast<size_t>(metrics.characters[static_cast<size_t>(index)].byteOffset);
  if (cut >= text.size()) return {};
  const unsigned char at = static_cast<unsigned char>(text[cut]);
  if (at == ' ' || at == '\t' || at == '\n' || at == '\r' || at == '\v' || at == '\f') return {};

  std::string before = text.substr(0, cut);
  std::string after = text.substr(cut);
  // The space found stays in front: "read policy now" hit at the "l" gives " policy".
  if (auto space = before.rfind(' '); space != std::string::npos) before = before.substr(space);
  if (auto space = after.find(' '); space != std::string::npos) after = after.substr(0, space);
  // The word begins after the last line break before it: from the first one, a text with two breaks and no
  // space between them ("Title\nSub\nword") would glue the middle line onto the word.
  if (auto br = before.rfind('\n'); br != std::string::npos) before = before.substr(br);
  if (auto br = after.find('\n'); br != std::string::npos) after = after.substr(0, br);
  // A break found by rfind is still the first byte of before, and a '\r' may be left at the end of
  // after.
  DropLineFeeds(before);
  DropLineFeeds(after);
  return before + after;
}

std::string FindIntersectingWord(engine::Text& textComp, engine::Vec2 position) {
  engine::RectTransform* rect = textComp.rectTransform();
  if (!rect) return {};
  auto local = rect->ScreenToLocal(position);
  if (!local) return {};
  return FindIntersectingWordAt(textComp.text, textComp.metrics(), *local);
}

}  // namespace game::UITextUtilities
