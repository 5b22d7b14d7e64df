/*
 * Keeps one constant table from curve names to plain function pointers, which the lookups below
 * share. The functions in the table are not pinned at their ends, so a caller evaluates them
 * through ApplyEase rather than calling them directly.
 */
#include "engine/tween/ease.h"

#include <array>
#include <utility>

#include <tweeny/easing.h>

namespace engine {

namespace {

// The argument serves only to deduce the curve's type. The lambda captures nothing, which lets it
// convert to a plain function pointer, and running the curve from 0 to 1 makes its result the
// eased fraction.
template <class Curve>
constexpr EaseFunction Wrap(Curve) {
  return [](float t) { return Curve::run(t, 0.0f, 1.0f); };
}

using E = tweeny::easing;

// The names are the usual curve names; "default" is an alias kept in one place.
constexpr std::array<std::pair<std::string_view, EaseFunction>, 32> kEases{{
    {"linear", Wrap(E::linear)},
    {"easeInQuad", Wrap(E::quadraticIn)},
    {"easeOutQuad", Wrap(E::quadraticOut)},
    {"easeInOutQuad", Wrap(E::quadraticInOut)},
    {"easeInCubic", Wrap(E::cubicIn)},
    {"easeOutCubic", Wrap(E::cubicOut)},
    {"easeInOutCubic", Wrap(E::cubicInOut)},
    {"easeInQuart", Wrap(E::quarticIn)},
    {"easeOutQuart", Wrap(E::quarticOut)},
    {"easeInOutQuart", Wrap(E::quarticInOut)},
    {"easeInQuint", Wrap(E::quinticIn)},
    {"easeOutQuint", Wrap(E::quinticOut)},
    {"easeInOutQuint", Wrap(E::quinticInOut)},
    {"easeInSine", Wrap(E::sinusoidalIn)},
    {"easeOutSine", Wrap(E::sinusoidalOut)},
    {"easeInOutSine", Wrap(E::sinusoidalInOut)},
    {"easeInExpo", Wrap(E::exponentialIn)},
    {"easeOutExpo", Wrap(E::exponentialOut)},
    {"easeInOutExpo", Wrap(E::exponentialInOut)},
    {"easeInCirc", Wrap(E::circularIn)},
    {"easeOutCirc", Wrap(E::circularOut)},
    {"easeInOutCirc", Wrap(E::circularInOut)},
    {"easeInBack", Wrap(E::backIn)},
    {"easeOutBack", Wrap(E::backOut)},
    {"easeInOutBack", Wrap(E::backInOut)},
    {"easeInElastic", Wrap(E::elasticIn)},
    {"easeOutElastic", Wrap(E::elasticOut)},
    {"easeInOutElastic", Wrap(E::elasticInOut)},
    {"easeInBounce", Wrap(E::bounceIn)},
    {"easeOutBounce", Wrap(E::bounceOut)},
    {"easeInOutBounce", Wrap(E::bounceInOut)},
    {"default", Wrap(E::exponentialOut)},
}};

}  // namespace

// Matches the whole name exactly, case included: "easeoutcirc" finds nothing.
EaseFunction FindEase(std::string_view name) {
  for (const auto& [n, f] : kEases) {
    if (n == name) return f;
  }
  return nullptr;
}

EaseFunction DefaultEase() {
  return FindEase("default");
}
// Depends on "linear" staying the first row of the table.
EaseFunction LinearEase() {
  return kEases[0].second;
}

// The curve is not called at or past the ends: t = 1.2 gives 1 directly, while 0.25 on the linear
// curve gives 0.25.
float ApplyEase(EaseFunction f, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return f(t);
}

// In table order, with the "default" alias included.
std::vector<std::string> EaseNames() {
  std::vector<std::string> out;
  for (const auto& e : kEases)
    out.emplace_back(e.first);
  return out;
}

}  // namespace engine
