// Where UI rectangles land: the rectangle of a UIRect inside its parent's,
// and the fit of the 1080 × 1920 canvas into a framebuffer (uniform scale,
// centred; the same fit as Canvas::CanvasToScreen, but with y up as GL has it).
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace eng {

struct CanvasFit {
  float scale = 1.0f;
  Vec2 offset{0.0f};  // framebuffer pixels of the canvas origin (bottom left)

  static CanvasFit For(Vec2 framebuffer);
  Vec2 ToPixels(Vec2 canvasPoint) const { return offset + canvasPoint * scale; }
  Rect ToPixels(const Rect& r) const { return {ToPixels(r.min), ToPixels(r.max)}; }
};

// The rectangle of `rect` (anchors, pivot, anchored position, size delta)
// inside its parent's rectangle, in canvas units.
Rect RectInParent(const UIRect& rect, const Rect& parent);

}  // namespace eng
