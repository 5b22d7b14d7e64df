#pragma once
// A canvas: the root of a tree of interface elements, drawn through the game camera and sorted against sprites by
// its own sorting layer and order.
//
// The canvas fills the camera's view. Its size in canvas units comes from the scaler: with the default reference of
// 1920x1080 matched by height, the canvas is always 1080 units high and as wide as the screen's aspect makes it, so
// a layout authored for 16:9 keeps its height on a 19.5:9 phone and gains room at the sides. Each frame the canvas
// puts its root object over the camera (position, a uniform scale of world units per canvas unit), so the world
// positions of its elements are true world positions: a sprite can be placed over a button.
//
// The camera is set at run time (scenes have none: the game camera lives on the persistent root). A canvas with no
// camera of its own uses the frame's camera (Camera::Main); with no camera at all it is drawn straight onto the
// screen, on top of the world. With receivesInput off the whole canvas ignores the pointer, as if it were not there.
//
// A canvas inside another canvas is laid out as a plain part of the outer one: it is placed with it, scaled with it
// and moves with it. It is drawn and hit-tested as a part of the outer one too, unless it overrides the sorting: then
// its elements form a group of their own, sorted against sprites and canvases by its own layer and order, and the
// outer canvas leaves them out. That is how a panel's buttons stay above the sprites thrown over the panel.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/field_types.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ComponentRegistry;

struct CanvasScaler {
  Vec2 referenceResolution{1920.0f, 1080.0f};
  // 0 matches the width, 1 the height; in between blends the two (in log space, so 0.5 is the geometric mean).
  float matchWidthOrHeight = 1.0f;

  static void Describe(RecordTable<CanvasScaler>& table);
  // Logical screen pixels per canvas unit on a screen of this size.
  float ScaleFactor(Vec2 screen) const;
};

class Canvas : public Component {
 public:
  Ref<Camera> worldCamera;
  int sortingOrder = 0;
  CanvasScaler scaler;
  bool receivesInput = true;
  bool overrideSorting = false;  // a nested canvas drawn apart, by its own layer and order (see above)

  void Awake() override;

  const std::string& sortingLayerName() const { return layer_.name; }
  // Returns false (logging the name) when project.json has no such layer; the layer is then left as it was.
  bool SetSortingLayerName(std::string_view name);
  int sortingLayerIndex() const;

  // The camera it is drawn through: its own, else the frame's, else nullptr (drawn onto the screen).
  Camera* camera() const;
  // A root canvas has no canvas above it.
  bool isRoot() const;
  // Drawn as a group of its own: a root canvas, or a nested one that overrides the sorting.
  bool drawsApart() const { return overrideSorting || isRoot(); }
  // The root canvas above it, or itself when it is one: what places it and maps it onto the screen.
  const Canvas& root() const;
  // Logical screen pixels per canvas unit; also the pixels-per-unit its labels lay their text out at.
  float scaleFactor() const;
  Vec2 size() const;  // canvas units
  Rect rect() const;  // in the root's local space: centred on its origin

  // Puts the root object over the camera's view (see above). The layout pass and every conversion call it.
  void Place() const;
  // Logical screen point (origin bottom-left, y up) to the root's local space, and back.
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 local) const;
  // The root's local space onto the logical screen: what drawing without a camera uses.
  Affine2 CanvasToScreenMatrix() const;
  // Which canvas is on top: sorting layer, then order, then creation (later on top).
  static bool DrawsBelow(const Canvas& a, const Canvas& b);

 private:
  friend void RegisterUiComponents(ComponentRegistry& registry);
  SortingLayerName layer_;
};

// The logical screen size of the running engine (1920x1080 without one).
Vec2 LogicalScreenSize();

}  // namespace engine
