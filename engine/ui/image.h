#pragma once
// An image: a sprite stretched over its element's rectangle, or a flat rectangle of its colour when it has no sprite.
//
// The colour multiplies the sprite's texels, alpha included, so an image fades through SetAlpha like a sprite. The
// sprite's pivot and pixels-per-unit play no part here: the rectangle decides where and how large it is drawn.
// SetNativeSize makes the rectangle the sprite's size in texels (one canvas unit per texel).
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  // The rectangle takes the sprite's size in texels; nothing happens without a sprite or a rect transform.
  void SetNativeSize();

 private:
  friend void RegisterUiComponents(ComponentRegistry& registry);
  SpriteRef sprite_;
};

}  // namespace engine
