// A horizontally paged view. Its pages are the children of `content`, its
// indicator points the children of `indicators`, both counted once before its
// first frame. Dragging scrolls; when the drag ends the view snaps to the
// nearest whole page, or, after a flick (a short quick drag), to the next
// page the flick points at, and the current page's point shows `selected`, the
// others `unselected` (as the point's image override). Hidden children are
// not counted. Page i sits at anchored x = i × pageWidth inside the content,
// and the content slides by moving its own anchored x. Anything under the
// view that is not itself accepting input drags it; the view clips what is
// under it to its own rectangle for pointers.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Node;

class PagedScrollView : public ComponentT<PagedScrollView> {
 public:
  Ref<Node> content;
  Ref<Node> indicators;
  std::shared_ptr<const Sprite> selected;
  std::shared_ptr<const Sprite> unselected;
  float pageWidth = 1080.0f;  // canvas units between pages
  // Between pages while the screen is wider than tall (0: pageWidth). The
  // pages and the content slide in both placements at once, so a phone
  // turned mid-way still rests on its page.
  float widePageWidth = 0.0f;
  float PageWidth() const;
  float snapSeconds = 0.2f;
  // A drag released within flickSeconds of real time that moved at least
  // flickPages turns one page.
  float flickSeconds = 0.3f;
  float flickPages = 0.05f;

  int pageCount() const { return pageCount_; }
  int currentPage() const { return currentPage_; }
  float scroll() const { return scroll_; }  // in pages: 0 = first page
  bool dragging() const { return dragging_; }
  // Snaps to `page` (clamped); before the view starts, it starts there.
  void GoToPage(int page);

  // Called by the UI system.
  void BeginDrag(float canvasX);
  void Drag(float canvasX);
  void EndDrag();

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnSwitchOff() override;

 private:
  void Layout();
  void MarkPoints();
  void ApplyScroll();
  void SnapTo(int page);
  float maxScroll() const;
  float WidePageWidth() const { return widePageWidth > 0.0f ? widePageWidth : pageWidth; }
  std::vector<Ref<Node>> pages_;
  std::vector<Ref<Node>> points_;
  float contentOrigin_ = 0.0f, wideContentOrigin_ = 0.0f;
  float snapFrom_ = 0.0f;
  float snapElapsed_ = 0.0f;
  bool snapping_ = false;
  int pageCount_ = 0;
  int currentPage_ = 0;
  float scroll_ = 0.0f;
  float target_ = 0.0f;
  bool dragging_ = false;
  float dragStartX_ = 0.0f;
  float dragStartScroll_ = 0.0f;
  double dragStartTime_ = 0.0;
};

}  // namespace eng
