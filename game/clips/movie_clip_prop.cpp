/*
 * Cuts the clip's name out of animationsFil as a view, valid only while that string is unchanged.
 */
#include "game/clips/movie_clip_prop.h"

namespace game {

std::string_view MovieClipProp::animationsName() const {
  const std::string_view path = animationsFil;
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace game
