#include "platform/render/CanvasLayout.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace eng {

CanvasFit CanvasFit::For(Vec2 framebuffer) {
  CanvasFit fit;
  fit.scale = std::min(framebuffer.x / Canvas::kWidth, framebuffer.y / Canvas::kHeight);
  fit.offset = (framebuffer - Vec2(Canvas::kWidth, Canvas::kHeight) * fit.scale) * 0.5f;
  return fit;
}

Rect RectInParent(const UIRect& rect, const Rect& parent) {
  const Vec2 size = parent.size();
  const Vec2 anchorMin = parent.min + rect.anchorMin * size;
  const Vec2 anchorMax = parent.min + rect.anchorMax * size;
  const Vec2 mySize = anchorMax - anchorMin + rect.sizeDelta;
  // The anchored position places the pivot relative to the point between the
  // anchors that the pivot picks.
  const Vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * rect.pivot + rect.anchoredPosition;
  Rect out;
  out.min = pivotAt - mySize * rect.pivot;
  out.max = out.min + mySize;
  return out;
}

}  // namespace eng
