/*
 * Ties the component and field names that scenes use to the classes and members of the PNG loaders
 * and the clip gallery.
 */
#include "game/clips/clip_components.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/clips/animations_storage.h"
#include "game/clips/clip_gallery.h"
#include "game/clips/png_loaders.h"
#include "game/shell/statics.h"

namespace game {

void RegisterClipComponents(engine::ComponentRegistry& registry) {
  ResetStaticsWhenTheEngineEnds();  // tests register the clip components alone
  registry.Register<ImageLoadFromPng>("ImageLoadFromPng")
      .Field("scale", &ImageLoadFromPng::scale)
      .Field("nameObject", &ImageLoadFromPng::nameObject)
      .Field("spriteRendered", &ImageLoadFromPng::spriteRendered)
      .Field("width", &ImageLoadFromPng::width)
      .Field("height", &ImageLoadFromPng::height);
  // The five field names match those of ImageLoadFromPng, but each registration binds its own
  // class's members, so a field added to one loader does not appear on the other.
  registry.Register<SpriteToSpriteRendererPngLoader>("SpriteToSpriteRendererPngLoader")
      .Field("scale", &SpriteToSpriteRendererPngLoader::scale)
      .Field("nameObject", &SpriteToSpriteRendererPngLoader::nameObject)
      .Field("spriteRendered", &SpriteToSpriteRendererPngLoader::spriteRendered)
      .Field("width", &SpriteToSpriteRendererPngLoader::width)
      .Field("height", &SpriteToSpriteRendererPngLoader::height);
  // Only the gallery's settings are registered. Its list of clips is built by Start and has no
  // place in scene data.
  registry.Register<ClipGallery>("ClipGallery")
      .Field("labels", &ClipGallery::labels)
      .Field("secondsPerSequence", &ClipGallery::secondsPerSequence)
      .Field("delayBetweenFrames", &ClipGallery::delayBetweenFrames);
}

}  // namespace game
