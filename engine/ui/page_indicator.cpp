/*
 * Keeps one child image per page of a pager and gives the current page's image a sprite of its
 * own. LateUpdate compares its dots with the pager each frame, has MakeDots rebuild them when the
 * counts differ, and hands out sprites only when the page has changed.
 */
#include "engine/ui/page_indicator.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void PageIndicator::MakeDots(int count) {
  for (const Ref<Image>& d : dots_) {
    if (Image* image = d.get()) {
      // Destroyed at the end of the frame: until then it must take no room in the row.
      image->object().SetActive(false);
      Engine::Current().Destroy(&image->object());
    }
  }
  dots_.clear();
  for (int i = 0; i < count; ++i) {
    SceneObject& o = object().world().CreateObject("Dot" + std::to_string(i), &object());
    auto& r = o.AddComponent<RectTransform>();
    r.sizeDelta = dotSize;
    auto& image = o.AddComponent<Image>();
    image.raycastTarget = false;
    dots_.emplace_back(&image);
  }
  // Forgets the shown page, so that LateUpdate goes on to give the new dots their sprites even
  // when the page is the same.
  shown_ = -1;
}

void PageIndicator::LateUpdate() {
  const ScrollPager* p = pager.get();
  if (!p) return;
  if (p->pageCount() != dotCount()) MakeDots(p->pageCount());
  if (p->currentPage() == shown_) return;
  shown_ = p->currentPage();
  for (int i = 0; i < dotCount(); ++i) {
    if (Image* image = dots_[static_cast<size_t>(i)].get()) image->SetSprite(i == shown_ ? currentDot : dot);
  }
}

}  // namespace engine
