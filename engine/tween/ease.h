#pragma once
// Easing curves by name, for tweens and animation tracks: a curve maps progress t in 0..1 to an eased
// fraction.
//
// The curves themselves are tweeny's; this unit only names them so that game code and content files can pick
// one by a string ("easeOutCirc"). Every curve is pinned to exactly 0 at t <= 0 and exactly 1 at t >= 1:
// tweeny's exponential curves stop a thousandth short of their ends, and a tween must land on its target, not
// next to it. Elastic and back curves overshoot in between, as they are meant to.
//
// "default" is easeOutExpo: the curve a tween gets when it names none (a fast start settling softly on the
// target). Shakes do not use it; they decay linearly unless told otherwise.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using EaseFunction = float (*)(float t);

// The curve of that name, or nullptr when there is none.
EaseFunction FindEase(std::string_view name);
EaseFunction DefaultEase();
EaseFunction LinearEase();
// f(t) with the ends pinned (see above); f must not be null.
float ApplyEase(EaseFunction f, float t);
// Every known name, for error messages.
std::vector<std::string> EaseNames();

}  // namespace engine
