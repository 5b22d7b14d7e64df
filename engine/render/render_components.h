#pragma once
// Makes the drawing components known to scene files: "SpriteRenderer" (sprite, color, flipX, flipY,
// sortingLayerName, sortingOrder) and "Camera" (orthographicSize, backgroundColor). Call once per registry.
namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
