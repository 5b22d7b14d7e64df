/*
 * Ties the names used in scene files to the members of the sprite renderer and the camera.
 */
#include "engine/render/render_components.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The strings are what scenes contain, so a member such as layer_ can be renamed freely, but
  // "sortingLayerName" cannot.
  registry.Register<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite_)
      .Field("color", &SpriteRenderer::color_)
      .Field("flipX", &SpriteRenderer::flipX_)
      .Field("flipY", &SpriteRenderer::flipY_)
      .Field("sortingLayerName", &SpriteRenderer::layer_)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder_);
  registry.Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
