#include "platform/render/CanvasLayout.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace eng {

CanvasFit CanvasFit::For(Vec2 framebuffer) {
  CanvasFit fit;
  fit.scale = Canvas::Scale(framebuffer);
  fit.offset = Vec2(0.0f);  // the canvas covers the whole framebuffer
  return fit;
}

// Drawing places rectangles exactly as the pointers find them.
Rect RectInParent(const UIRect& rect, const Rect& parent) { return rect.RectIn(parent); }

}  // namespace eng
