// The view never owns its pages: it lines up whatever the content holds when
// it starts and scrolls by sliding the content's rectangle, so the pages keep
// their own layout and a renderer needs nothing but the rectangles.
#include "platform/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UIRect.h"

namespace eng {

namespace {
// Hidden children are templates or spares, not pages.
std::vector<Ref<Node>> ShownChildren(const Node* parent) {
  std::vector<Ref<Node>> out;
  if (!parent) return out;
  for (const auto& child : parent->children())
    if (child->isOn() && !child->destroyed()) out.emplace_back(child);
  return out;
}
}  // namespace

void PagedScrollView::OnBeforeFirstFrame() {
  pages_ = ShownChildren(content.get());
  points_ = ShownChildren(indicators.get());
  pageCount_ = static_cast<int>(pages_.size());
  if (Node* c = content.get())
    if (UIRect* r = c->GetComponent<UIRect>()) {
      contentOrigin_ = r->offset.x;
      wideContentOrigin_ = r->wide ? r->wide->offset.x : r->offset.x;
    }
  Layout();
  // A page asked for before the view started is shown at once.
  currentPage_ = std::clamp(currentPage_, 0, std::max(pageCount_ - 1, 0));
  target_ = scroll_ = static_cast<float>(currentPage_);
  snapping_ = false;
  ApplyScroll();
  MarkPoints();
}

namespace {
// Moves a rectangle along x in its upright placement and, when it has one,
// its wide placement.
void PlaceX(UIRect& r, float upright, float wide) {
  r.offset.x = upright;
  if (r.wide) r.wide->offset.x = wide;
}
}  // namespace

float PagedScrollView::PageWidth() const { return UIRect::WideScreen() ? WidePageWidth() : pageWidth; }

void PagedScrollView::Layout() {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (Node* page = pages_[i].get())
      if (UIRect* r = page->GetComponent<UIRect>())
        PlaceX(*r, static_cast<float>(i) * pageWidth, static_cast<float>(i) * WidePageWidth());
}

void PagedScrollView::ApplyScroll() {
  if (Node* c = content.get())
    if (UIRect* r = c->GetComponent<UIRect>())
      PlaceX(*r, contentOrigin_ - scroll_ * pageWidth, wideContentOrigin_ - scroll_ * WidePageWidth());
}

float PagedScrollView::maxScroll() const { return static_cast<float>(std::max(pageCount_ - 1, 0)); }

void PagedScrollView::GoToPage(int page) {
  if (!started()) {
    currentPage_ = page;
    return;
  }
  dragging_ = false;
  SnapTo(std::clamp(page, 0, std::max(pageCount_ - 1, 0)));
}

void PagedScrollView::SnapTo(int page) {
  currentPage_ = page;
  target_ = static_cast<float>(page);
  snapFrom_ = scroll_;
  snapElapsed_ = 0.0f;
  snapping_ = scroll_ != target_;
  if (snapping_ && snapSeconds <= 0.0f) {
    scroll_ = target_;
    snapping_ = false;
    ApplyScroll();
  }
  MarkPoints();
}

void PagedScrollView::BeginDrag(float canvasX) {
  dragging_ = true;
  snapping_ = false;
  dragStartX_ = canvasX;
  dragStartScroll_ = scroll_;
  dragStartTime_ = RealTime();
}

void PagedScrollView::Drag(float canvasX) {
  const float width = PageWidth();
  if (!dragging_ || width <= 0.0f) return;
  // Moving the finger left brings the next page in.
  scroll_ = std::clamp(dragStartScroll_ - (canvasX - dragStartX_) / width, 0.0f, maxScroll());
  ApplyScroll();
}

void PagedScrollView::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  const float moved = scroll_ - dragStartScroll_;
  const bool flick = RealTime() - dragStartTime_ <= flickSeconds && std::abs(moved) >= flickPages;
  // A thumb's quick flick rarely travels half a page: it goes on to the
  // next whole page its way.
  const float page = !flick ? std::round(scroll_) : moved > 0 ? std::ceil(scroll_) : std::floor(scroll_);
  SnapTo(static_cast<int>(std::lround(std::clamp(page, 0.0f, maxScroll()))));
}

void PagedScrollView::OnFrame() {
  if (!snapping_ || dragging_) return;
  // Real time: the view settles even while the game is paused.
  snapElapsed_ += RealFrameSeconds();
  const float t = std::min(snapElapsed_ / snapSeconds, 1.0f);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  scroll_ = snapFrom_ + (target_ - snapFrom_) * eased;
  if (t >= 1.0f) {
    scroll_ = target_;
    snapping_ = false;
  }
  ApplyScroll();
}

// Hidden mid-drag or mid-snap: it reopens resting on a whole page.
void PagedScrollView::OnSwitchOff() {
  if (dragging_) {
    dragging_ = false;
    SnapTo(static_cast<int>(std::lround(std::clamp(scroll_, 0.0f, maxScroll()))));
  }
  if (snapping_) {
    scroll_ = target_;
    snapping_ = false;
    ApplyScroll();
  }
}

void PagedScrollView::MarkPoints() {
  for (size_t i = 0; i < points_.size(); ++i) {
    Node* point = points_[i].get();
    if (!point) continue;
    if (Image* image = point->GetComponentBelow<Image>())
      image->swapSprite = static_cast<int>(i) == currentPage_ ? selected : unselected;
  }
}

}  // namespace eng
