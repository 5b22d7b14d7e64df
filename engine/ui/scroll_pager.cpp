/*
 * Slides a content element sideways from page to page, by drag or by code. Init fixes originX_,
 * the content's x at page 0, and the other pages are measured left from it. While dragging_ is on,
 * OnDrag sets the content's x directly; the release and GoToPage each choose a page and pass it to
 * StartGlide, after which Update eases the content there. GoToPage and OnBeginDrag run Start
 * themselves when Init has not happened yet.
 */
#include "engine/ui/scroll_pager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// Pulling 90 units beyond the first or last page moves the content only 30.
constexpr float kOverscrollResistance = 1.0f / 3.0f;
constexpr float kArrivedWithin = 0.5f;  // canvas units

// The frame content moves in: its parent's rectangle, where its anchored position lives.
const RectTransform* FrameOf(const RectTransform& content, const SceneObject& pager) {
  if (const SceneObject* p = content.object().parent()) {
    if (const RectTransform* r = p->GetComponent<RectTransform>()) return r;
  }
  return pager.GetComponent<RectTransform>();
}

}  // namespace

float ScrollPager::PageWidth() const {
  if (pageWidth > 0) return pageWidth;
  if (const RectTransform* r = object().GetComponent<RectTransform>()) {
    if (r->width() > 0) return r->width();
  }
  // Keeps the width above zero, since OnEndDrag divides by it.
  return 1.0f;
}

float ScrollPager::PageX(int page) const {
  // With an origin of 0 and pages 500 wide, page 2 rests at -1000.
  return originX_ - static_cast<float>(page) * PageWidth();
}

float ScrollPager::ContentX() const {
  return content ? content->anchoredPosition().x : 0.0f;
}

void ScrollPager::SetContentX(float x) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 p = c->anchoredPosition();
  p.x = x;
  c->SetAnchoredPosition(p);
}

void ScrollPager::Init(int pageCount) {
  if (pageCount < 1) {
    log::Warn("{}: a pager needs at least one page, not {}", object().name(), pageCount);
    pageCount = 1;
  }
  if (!content) log::WarnOnce("pager \"" + object().name() + "\" has no content to move");
  // Taken the first time only: at a later Init the content may stand at another page, and its x
  // would shift every page.
  if (!inited_) originX_ = ContentX();
  inited_ = true;
  pages_ = pageCount;
  if (layoutPages && content) {
    int i = 0;
    for (SceneObject* child : content->object().children()) {
      if (!child->activeSelf()) continue;
      if (RectTransform* r = child->GetComponent<RectTransform>()) {
        Vec2 p = r->anchoredPosition();
        p.x = static_cast<float>(i) * PageWidth();
        r->SetAnchoredPosition(p);
      }
      // An active child without a rect transform still uses up a page number, which matches how
      // Start counts pages.
      ++i;
    }
  }
  dragging_ = false;
  gliding_ = false;
  current_ = std::clamp(startingPage, 0, pages_ - 1);
  SetContentX(PageX(current_));
}

void ScrollPager::Start() {
  if (inited_) return;
  int count = 0;
  if (content) {
    for (const SceneObject* child : content->object().children())
      count += child->activeSelf() ? 1 : 0;
  }
  Init(std::max(count, 1));
}

void ScrollPager::SetCurrent(int page) {
  if (page == current_) return;
  current_ = page;
  const auto listeners = listeners_;  // a listener may add another
  for (const auto& l : listeners) {
    if (l) l(page);
  }
}

void ScrollPager::StartGlide(int page) {
  SetCurrent(page);
  // Read from current_, not page: a listener called by SetCurrent may itself have gone to another
  // page, and the glide must end there.
  glideTarget_ = PageX(current_);
  gliding_ = std::fabs(ContentX() - glideTarget_) > 0.01f;
  // Update does nothing without a glide, so the work of arriving is done here when the content is
  // already in place.
  if (!gliding_) {
    SetContentX(glideTarget_);
    if (clearSelfMovingOnArrival_) selfMoving = false;
    clearSelfMovingOnArrival_ = false;
  }
}

void ScrollPager::GoToPage(int page) {
  if (!inited_) Start();
  dragging_ = false;
  // If selfMoving is on at this call, arriving will switch it off.
  clearSelfMovingOnArrival_ = selfMoving;
  StartGlide(std::clamp(page, 0, pages_ - 1));
}

void ScrollPager::Update() {
  if (!gliding_) return;
  const float dt = Engine::Current().time().unscaledDeltaTime;
  float x = ContentX();
  // The share of the gap closed depends on elapsed time, not on frame count: at a glideRate of 10,
  // one step of 0.1 s closes about 63% of it, and so do two of 0.05 s. The gap never quite reaches
  // 0 this way, hence the snap below.
  x += (glideTarget_ - x) * (1.0f - std::exp(-glideRate * dt));
  if (std::fabs(glideTarget_ - x) < kArrivedWithin) {
    x = glideTarget_;
    gliding_ = false;
    if (clearSelfMovingOnArrival_) selfMoving = false;
    clearSelfMovingOnArrival_ = false;
  }
  SetContentX(x);
}

void ScrollPager::OnBeginDrag(const PointerEventData& event) {
  RectTransform* c = content.get();
  if (selfMoving || !c) return;
  const RectTransform* frame = FrameOf(*c, object());
  // Measured in the frame around the content, because the content's own local space moves along
  // with the drag.
  const auto at = frame ? frame->ScreenToLocal(event.pressPosition) : std::nullopt;
  if (!at) return;
  if (!inited_) Start();
  dragging_ = true;
  gliding_ = false;
  dragStartContentX_ = ContentX();
  dragStartLocalX_ = at->x;
}

void ScrollPager::OnDrag(const PointerEventData& event) {
  if (!dragging_) return;
  if (selfMoving) {
    // Code took the pager over mid-drag: let go and settle where it was.
    dragging_ = false;
    StartGlide(current_);
    return;
  }
  const RectTransform* frame = content ? FrameOf(*content.get(), object()) : nullptr;
  const auto at = frame ? frame->ScreenToLocal(event.position) : std::nullopt;
  if (!at) return;
  float x = dragStartContentX_ + (at->x - dragStartLocalX_);
  const float first = PageX(0), last = PageX(pages_ - 1);
  if (x > first) x = first + (x - first) * kOverscrollResistance;
  if (x < last) x = last + (x - last) * kOverscrollResistance;
  SetContentX(x);
}

void ScrollPager::OnEndDrag(const PointerEventData& event) {
  if (!dragging_) return;
  OnDrag(event);
  if (!dragging_) return;  // selfMoving took over
  dragging_ = false;
  const float w = PageWidth();
  const float x = ContentX();
  // The nearest page: with an origin of 0 and a width of 500, releasing at -700 gives 1.4, so page
  // 1.
  int target = std::clamp(static_cast<int>(std::lround((originX_ - x) / w)), 0, pages_ - 1);
  const float swipe = x - PageX(current_);  // negative: dragged left, towards the next page
  // A short swipe can still turn the page. From page 1 at -500, a release at -650 rounds back to
  // 1, but with a swipeThreshold of 0.2 the swipe of -150 exceeds 100 and page 2 is chosen if
  // there is one.
  if (target == current_ && std::fabs(swipe) > swipeThreshold * w) {
    target = std::clamp(current_ + (swipe < 0 ? 1 : -1), 0, pages_ - 1);
  }
  // This glide comes from a drag, so its arrival must leave selfMoving alone.
  clearSelfMovingOnArrival_ = false;
  StartGlide(target);
}

}  // namespace engine
