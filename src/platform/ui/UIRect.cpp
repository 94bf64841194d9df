// Rectangles are worked out from the canvas down on every query rather than
// cached: UI trees are shallow, and a cache would have to hear about every
// change of an anchor, a parent or an active flag.
#include "platform/ui/UIRect.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace eng {

Rect UIRect::FullCanvas() { return Rect{Vec2(0.0f), Canvas::CurrentSize()}; }

bool UIRect::WideScreen() {
  const Vec2 size = Canvas::CurrentSize();
  return size.x > size.y;
}

Rect UIRect::RectIn(const Rect& parent) const {
  if (wide && WideScreen())
    return Placed(parent, wide->anchorFrom, wide->anchorTo, wide->pivot, wide->offset, wide->extent);
  return Placed(parent, anchorFrom, anchorTo, pivot, offset, extent);
}

Rect UIRect::Placed(const Rect& parent, Vec2 from, Vec2 to, Vec2 pivotAt, Vec2 shift, Vec2 beyond) {
  const Vec2 lo = parent.min + from * parent.size();
  const Vec2 hi = parent.min + to * parent.size();
  const Vec2 size = (hi - lo) + beyond;
  const Vec2 pivotPoint = lo + (hi - lo) * pivotAt + shift;
  Rect r;
  r.min = pivotPoint - size * pivotAt;
  r.max = r.min + size;
  return r;
}

Rect UIRect::ParentRectOf(const Node& object) {
  for (const Node* o = object.parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return FullCanvas();
    if (const UIRect* r = o->GetComponent<UIRect>()) return r->CanvasRect();
  }
  return FullCanvas();
}

Rect UIRect::CanvasRect() const {
  const Node* o = owner();
  if (!o) return RectIn(FullCanvas());
  if (o->GetComponent<Canvas>()) return FullCanvas();
  return RectIn(ParentRectOf(*o));
}

void UIRect::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
  anchorFrom = anchorTo = anchor;
  offset = position;
  extent = size;
  pivot = pivotAt;
}

void UIRect::Stretch(float margin) {
  anchorFrom = Vec2(0.0f);
  anchorTo = Vec2(1.0f);
  pivot = Vec2(0.5f);
  offset = Vec2(0.0f);
  extent = Vec2(-2.0f * margin);
}

}  // namespace eng
