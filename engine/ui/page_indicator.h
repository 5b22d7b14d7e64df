#pragma once
// A row of dots under a pager, one per page, the current page's dot drawn apart: it tells the player that there are
// more pages to swipe to and which of them is shown.
//
// The dots are children the indicator makes itself (Images named "Dot0", "Dot1", ...), made again whenever the
// pager's page count changes (a screen may count its pages late); put a RowLayout on the same object to space them.
// The current dot follows the pager's current page, which changes as a glide towards a page begins.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_pager.h"

namespace engine {

class PageIndicator : public Component {
 public:
  Ref<ScrollPager> pager;
  SpriteRef dot;
  SpriteRef currentDot;
  Vec2 dotSize{40, 40};

  void LateUpdate() override;

  int shownPage() const { return shown_; }
  int dotCount() const { return static_cast<int>(dots_.size()); }

 private:
  void MakeDots(int count);

  std::vector<Ref<Image>> dots_;
  int shown_ = -1;
};

}  // namespace engine
