// A rectangle of the canvas: anchors (fractions of the parent rectangle),
// pivot, anchored position and size, in canvas units (the canvas is
// 1080 × 1920, origin at its bottom left, y up). Every UI element's object
// carries one; the rectangles of a tree are computed from the canvas down.
// A rectangle may have a second placement for a canvas wider than it is
// tall (a phone on its side); it takes that one whenever the screen is so.
//
// `drawScale`, `drawAlpha` and `fadingAlpha` are for drawing alone (a
// button's squash, a card popping in, a screen fading in or out): pointers and layout checks see the
// rectangle as placed, so motion never moves or delays what can be pressed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace eng {

class Node;

struct Rect {
  Vec2 min{0.0f};  // bottom left
  Vec2 max{0.0f};  // top right
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct Placement {
  Vec2 anchorFrom{0.5f};
  Vec2 anchorTo{0.5f};
  Vec2 pivot{0.5f};
  Vec2 offset{0.0f};
  Vec2 extent{100.0f};
};

class UIRect : public ComponentT<UIRect> {
 public:
  Vec2 anchorFrom{0.5f};
  Vec2 anchorTo{0.5f};
  Vec2 pivot{0.5f};
  Vec2 offset{0.0f};
  Vec2 extent{100.0f};  // size beyond the anchors' span
  // Used instead of the placement above while the canvas is wider than tall.
  std::optional<Placement> wide;

  float drawScale = 1.0f;  // about the rectangle's centre, its children too
  float drawAlpha = 1.0f;  // multiplies the opacity of it and its children
  // Above 0 while a switched-off rectangle fades out: it is still drawn, at
  // this opacity, but being off it takes no pointer and no layout sees it.
  float fadingAlpha = 0.0f;

  // Whether the running screen is wider than tall.
  static bool WideScreen();

  // This rectangle in canvas units. The parent rectangle is that of the nearest
  // ancestor with a UIRect; an object with a Canvas is the whole canvas.
  Rect CanvasRect() const;
  // This rectangle inside a given parent rectangle.
  Rect RectIn(const Rect& parent) const;
  // The rectangle these placement values give inside `parent`.
  static Rect Placed(const Rect& parent, Vec2 from, Vec2 to, Vec2 pivotAt, Vec2 shift, Vec2 beyond);
  static Rect ParentRectOf(const Node& object);
  static Rect FullCanvas();
  // Convenience: anchors and pivot at one point.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = Vec2(0.5f));
  // Stretch over the parent, inset by `margin` on every side.
  void Stretch(float margin = 0.0f);
};

}  // namespace eng
