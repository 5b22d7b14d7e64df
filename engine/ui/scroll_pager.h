#pragma once
// The paging scroll view: a horizontal row of pages inside a content rectangle that the player drags sideways and
// that always comes to rest on a whole page.
//
// The pager sits on the viewport element (give it a graphic, even a transparent one, so the pointer can hit it);
// `content` is a child whose anchored x it moves: page i is shown when content's x is its starting x minus
// i * pageWidth. With layoutPages on, Init puts the active children of content side by side at those places.
//   drag      the content follows the pointer; past the first and last pages it moves at a third of the speed
//   release   it glides to the nearest page; a release that would come back to the same page after a swipe of
//             more than swipeThreshold of a page goes on to the neighbour in the swipe's direction instead
//   GoToPage  glides to a page, clamped to the pages there are
// A glide eases in real time (it runs while the game is paused) and isGliding() holds until it arrives. The current
// page changes, and the page-change listeners hear it, when a glide towards a new page begins.
//
// selfMoving: code that is about to move the pager itself sets it; while it is set the pointer cannot drag the
// pager, and the pager clears it when the next glide asked for by GoToPage arrives.
//
// Init(pageCount) may be called again (a screen that counts its pages late); it jumps, without a glide, to
// startingPage. Until Init the pager counts the active children of content in its Start.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollPager : public Component, public DragHandler {
 public:
  Ref<RectTransform> content;
  int startingPage = 0;
  float pageWidth = 0;          // canvas units; 0: the pager's own rectangle's width
  float swipeThreshold = 0.1f;  // of a page
  float glideRate = 12.0f;      // 1/s: the share of the remaining way covered per second, exponentially
  bool layoutPages = false;
  bool selfMoving = false;

  void Init(int pageCount);
  void GoToPage(int page);
  int currentPage() const { return current_; }
  int pageCount() const { return pages_; }
  bool isGliding() const { return gliding_; }
  bool isDragging() const { return dragging_; }
  void AddPageChangedListener(std::function<void(int page)> listener) { listeners_.push_back(std::move(listener)); }

  void Start() override;
  void Update() override;
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;

 private:
  float PageWidth() const;
  float PageX(int page) const;  // content's anchored x that shows the page
  void SetContentX(float x);
  float ContentX() const;
  void StartGlide(int page);
  void SetCurrent(int page);

  bool inited_ = false;
  int pages_ = 1;
  int current_ = 0;
  float originX_ = 0;  // content's anchored x at page 0
  bool gliding_ = false;
  float glideTarget_ = 0;
  bool clearSelfMovingOnArrival_ = false;
  bool dragging_ = false;
  float dragStartContentX_ = 0;
  float dragStartLocalX_ = 0;
  std::vector<std::function<void(int)>> listeners_;
};

}  // namespace engine
