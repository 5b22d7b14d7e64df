#include "engine/ui/row_layout.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RowLayout::Arrange() const {
  std::vector<RectTransform*> items;
  float total = 0;
  for (SceneObject* child : object().children()) {
    if (!child->activeSelf()) continue;
    auto* r = child->GetComponent<RectTransform>();
    if (!r) continue;
    if (!items.empty()) total += spacing;
    total += r->width();
    items.push_back(r);
  }
  float left = ContainerRect(object()).center().x - total * 0.5f;
  for (RectTransform* r : items) {
    const Rect own = r->rect();
    // Where the child's pivot must sit for its rectangle to start at `left`; the anchored position moves with it.
    const float pivotX = left - own.x;
    const float by = pivotX - r->transform().localPosition().x;
    const Vec2 anchored = r->anchoredPosition();
    r->SetAnchoredPosition({anchored.x + by, anchored.y});
    left += own.width + spacing;
  }
}

}  // namespace engine
