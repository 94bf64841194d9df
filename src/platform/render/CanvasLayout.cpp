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

// Drawing places rectangles exactly as the pointers find them.
Rect RectInParent(const UIRect& rect, const Rect& parent) { return rect.RectIn(parent); }

}  // namespace eng
