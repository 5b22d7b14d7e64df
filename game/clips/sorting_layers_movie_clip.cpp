#include "game/clips/sorting_layers_movie_clip.h"

namespace game {

std::string_view SortingLayerName(SortingLayersMovieClip layer) {
  // One table for files and renderers alike, so a value's name and its layer can never drift apart.
  for (const auto& [name, value] : engine::EnumNames<SortingLayersMovieClip>::values) {
    if (value == layer) return name;
  }
  return "Default";
}

}  // namespace game
