#pragma once
// A sprite: a named region of a texture with a pivot, drawn at a fixed number of texels per world unit.
//
// Sprites are shared and immutable once made (SpriteRef): a renderer or an interface image holds one, and swapping
// sprites every frame costs a reference count, never a copy of a name. The size in world units is the region's
// texels divided by pixelsPerUnit (100 unless the sprite says otherwise, the value the art is authored for).
//
// In scene and template files a sprite is either a texture's content path for the whole texture, "art/moon.png",
// or {"texture": "art/atlas-0.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "name": "moon"}
// where rect is in texels from the image's top-left corner, pivot in 0..1 of the region from its bottom-left corner,
// and name defaults to the file name without its extension. null means no sprite. A texture that cannot be read is
// logged once (naming the file) and drawn as a magenta rectangle of the region's size.
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/scene/field_types.h"

namespace engine {

struct Sprite {
  std::shared_ptr<const Texture> texture;
  RectI rect;  // texels; empty: the whole texture
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  std::string name;

  // The texels drawn: rect, or the whole texture.
  RectI region() const;
  // Width and height in world units.
  Vec2 size() const;
  // The sprite over a whole texture, pivot in the middle, named after the texture unless a name is given.
  static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture> texture, RectI rect = {},
                                              Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                              std::string name = {});
};

using SpriteRef = std::shared_ptr<const Sprite>;

// The sprite's corners: maps the unit square (0,0)-(1,1) onto the sprite's rectangle in its own local units, the
// pivot at the origin, mirrored about the pivot by the flips.
Affine2 SpriteQuad(const Sprite& sprite, bool flipX = false, bool flipY = false);

template <>
struct FieldCodec<SpriteRef> {
  static void Read(const Json& j, SpriteRef& v, ReadContext& ctx);
};

}  // namespace engine
