// A horizontally paged view. Its pages are the children of `content`, its
// indicator points the children of `indicators`, both counted once before its
// first frame. Dragging scrolls; when the drag ends the view snaps to the
// nearest whole page and the current page's point shows `selected`, the
// others `unselected`.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace eng {

class GameObject;

class PagedScrollView : public ComponentT<PagedScrollView> {
 public:
  Ref<GameObject> content;
  Ref<GameObject> indicators;
  std::shared_ptr<const Sprite> selected;
  std::shared_ptr<const Sprite> unselected;
  float pageWidth = 1080.0f;  // canvas units between pages
  float snapSeconds = 0.2f;

  int pageCount() const { return pageCount_; }
  int currentPage() const { return currentPage_; }
  float scroll() const { return scroll_; }  // in pages: 0 = first page
  bool dragging() const { return dragging_; }
  void GoToPage(int page);

  // Called by the UI system.
  void BeginDrag(float canvasX);
  void Drag(float canvasX);
  void EndDrag();

  void Start() override;
  void Update() override;

 private:
  void Layout();
  void MarkPoints();
  int pageCount_ = 0;
  int currentPage_ = 0;
  float scroll_ = 0.0f;
  float target_ = 0.0f;
  bool dragging_ = false;
  float dragStartX_ = 0.0f;
  float dragStartScroll_ = 0.0f;
};

}  // namespace eng
