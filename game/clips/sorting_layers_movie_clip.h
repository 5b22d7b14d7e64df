#pragma once
// The sorting layers that clip objects draw on. A clip object names its layer by one of these values (in files, by
// the value's name); the renderer gets the layer of the same name from project.json "sortingLayers", where the
// drawing order of the layers among themselves is set.
//
// Never renumber or rename a value: its name is the sorting layer's name, and scene files name the values.
#include <array>
#include <string_view>
#include <utility>

#include "engine/scene/field_types.h"

namespace game {

enum class SortingLayersMovieClip {
  Default = 0,
  Triggers = 1,
  Static = 2,
  Dynamic_1 = 3,
  Dynamic_2 = 4,
  Monsters = 5,
  Blobs = 6,
  DestroyingBricks = 7,
  Bombs = 8,
  Pieces = 9,
  Blood = 10,
  Fire = 11,
  Explosion = 12,
  CannonDulo = 13,
  Cannon = 14,
};

// The sorting layer's name for a value; "Default" for a value outside the list.
std::string_view SortingLayerName(SortingLayersMovieClip layer);

}  // namespace game

template <>
struct engine::EnumNames<game::SortingLayersMovieClip> {
  using L = game::SortingLayersMovieClip;
  static constexpr std::array<std::pair<std::string_view, L>, 15> values{{
      {"Default", L::Default},
      {"Triggers", L::Triggers},
      {"Static", L::Static},
      {"Dynamic_1", L::Dynamic_1},
      {"Dynamic_2", L::Dynamic_2},
      {"Monsters", L::Monsters},
      {"Blobs", L::Blobs},
      {"DestroyingBricks", L::DestroyingBricks},
      {"Bombs", L::Bombs},
      {"Pieces", L::Pieces},
      {"Blood", L::Blood},
      {"Fire", L::Fire},
      {"Explosion", L::Explosion},
      {"CannonDulo", L::CannonDulo},
      {"Cannon", L::Cannon},
  }};
};
