#pragma once
// What a clip object says about itself to the clip code and the content tools: the sorting layer its sprites draw
// on, the atlas its sprites come from and the clip text it plays. All three are set on the scene object or template.
//
// The atlas and the clip text are held by name only. An atlas is a set of pages ("atlasSD-0" ... "atlasSD-9") that
// is not itself a resource, and the player finds a clip's text by the clip's own name, so neither may be a resource
// path that a file reader insists exists. Nothing in play reads them; never make play depend on them.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/clips/sorting_layers_movie_clip.h"

namespace game {

class MovieClipProp : public engine::Component {
 public:
  SortingLayersMovieClip sortingLayerMovieClip = SortingLayersMovieClip::Default;
  std::string spritesAtlas;   // the atlas name, "atlasSD"
  std::string animationsFil;  // the clip text, "movieClips/bossVamp" or just "bossVamp"

  std::string_view sortingLayerName() const { return SortingLayerName(sortingLayerMovieClip); }
  // The clip's name: the text resource's name after its last "/".
  std::string_view animationsName() const;
};

}  // namespace game
