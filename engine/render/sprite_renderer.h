#pragma once
// Draws one sprite at its object's transform, tinted, in a sorting layer (by name, from project.json
// "sortingLayers") at a sorting order.
//
// Animation writes colour, order and enabled of hundreds of these every frame, so every setter is a plain store:
// nothing here allocates or searches after the layer name is resolved. A renderer is registered with the run's
// Renderer from Awake to OnDestroy and drawn while it is enabled on an active object and has a sprite. Mirroring is
// usually done with a negative scale on the transform; flipX/flipY mirror about the pivot without touching it.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/tintable.h"
#include "engine/render/sprite.h"

namespace engine {

class Renderer;
class ComponentRegistry;

// A sorting layer named in a file; the name is checked against project.json when the file is read.
struct SortingLayerName {
  std::string name = "Default";
  int index = -1;  // -1: not resolved yet

  // Takes the layer of that name from the running project; an unknown name is logged against the owner's object
  // and changes nothing.
  bool Set(std::string_view layerName, const std::string& owner);
  int drawIndex() const { return index < 0 ? 0 : index; }  // an unresolved layer draws as the first
};

template <>
struct FieldCodec<SortingLayerName> {
  static void Read(const Json& j, SortingLayerName& v, ReadContext& ctx);
};

class SpriteRenderer : public Component, public Tintable {
 public:
  SpriteRenderer() = default;
  ~SpriteRenderer() override;

  const SpriteRef& sprite() const { return sprite_; }
  void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  Color color() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return layer_.name; }
  // Returns false (logging the name) when project.json has no such layer; the layer is then left as it was.
  bool SetSortingLayerName(std::string_view name);
  int sortingLayerIndex() const;

  // The sprite's corners in world units, unit square to world (what the renderer draws).
  Affine2 QuadToWorld() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  friend void RegisterRenderComponents(ComponentRegistry& registry);

  SpriteRef sprite_;
  Color color_;
  bool flipX_ = false, flipY_ = false;
  int sortingOrder_ = 0;
  SortingLayerName layer_;
  Renderer* renderer_ = nullptr;  // set while registered
  size_t slot_ = 0;               // index in the renderer's list
};

}  // namespace engine
