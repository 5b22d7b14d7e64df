#pragma once
// One page of a sprite atlas as the content build writes it: a PNG and an index beside it, found as text resource
// "atlas/<page>" (the content folder first, then the build's generated folder), for example
//
//   {"page": "atlasSD-0", "texture": "atlas/atlasSD-0.png",
//    "sprites": [{"name": "cannonBaza_0", "rect": [x, y, w, h], "pivot": [px, py]}]}
//
// rect in whole texels from the page's top-left corner, pivot in 0..1 of the rect from its bottom-left corner (the
// engine's own sprite conventions), 100 texels per world unit unless a sprite gives "pixelsPerUnit". The texture is
// taken from the renderer's texture cache when the run has one, so scenes that name the same page share its pixels.
//
// A page that does not exist is not an error: atlases simply have fewer than ten pages. An index that exists but
// cannot be used (not JSON, a missing or mistyped key, a rect outside the texture, an unknown key on a sprite, whose
// meaning would otherwise be silently dropped) is an error naming the file; nothing of that page is used. This unit
// never logs: it reports, and the clip store decides.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {
class Engine;
}

namespace game {

enum class AtlasPageStatus { Missing, Read, Broken };

struct AtlasPage {
  AtlasPageStatus status = AtlasPageStatus::Missing;
  std::vector<engine::SpriteRef> sprites;  // in the order of the index
  std::string error;                       // Broken: the file and what is wrong with it
};

// The resource path of a page's index: "atlas/" + pageName.
std::string AtlasPageResource(std::string_view pageName);

// Reads page `pageName` ("atlasSD-3") through the running engine's resources.
AtlasPage ReadAtlasPage(engine::Engine& engine, std::string_view pageName);

}  // namespace game
