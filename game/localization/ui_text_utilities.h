#pragma once
// The word of a label under a screen point, for links inside a text (the consent screen's privacy links).
//
// The word is cut from the label's source text, colour markup included, so a link written as
// "<color=#878fff>policy</color>" comes back with its colour code and the caller can tell which link it is.
// A point over a space, or past every character, gives the empty string.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/text_layout.h"

namespace engine {
class Text;
}

namespace game::UITextUtilities {

// The word under a screen point (logical screen pixels) in the label, through the label's canvas camera.
std::string FindIntersectingWord(engine::Text& textComp, engine::Vec2 position);

// The same on a laid-out text, with the point already in the label's local units.
std::string FindIntersectingWordAt(const std::string& text, const engine::TextLayoutMetrics& metrics,
                                   engine::Vec2 localPoint);

}  // namespace game::UITextUtilities
