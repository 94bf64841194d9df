// The race camera's picture as a frame of pixels (origin top left): where a
// world point shows on it and which world point shows at a pixel, for what
// is placed on the picture by hand rather than drawn (the finish's banner
// and fireworks), as the renderer projects it.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace eng {
class Node;
}

namespace content {

struct PictureView {
  eng::Vec3 eye{0.0f};
  eng::Quat look{1.0f, 0.0f, 0.0f, 0.0f};
  eng::Vec2 screen{0.0f};
  float tanUp = 0.0f;  // tangent of half the vertical view
  float aspect = 1.0f;

  // The view of `camera` (an object with a Camera) on a `screen` picture,
  // from its own place; the running
  // engine's screen when `screen` is zero. False without a camera.
  static bool Of(const eng::Node& camera, eng::Vec2 screen, PictureView& out);

  eng::Vec2 Pixel(const eng::Vec3& world, bool* inFront) const;
  // The world point `depth` in front of the camera that shows at `pixel`.
  eng::Vec3 World(const eng::Vec2& pixel, float depth) const;
  // Pixels per world unit at a depth of 1.
  float Focal() const { return 0.5f * screen.y / tanUp; }
  // How tall a runner stands, its hat and raised arms included.
  static constexpr float kFigureHeight = 2.3f;
  // The box on the picture of a runner standing at `feet`: false when none
  // of it is in front of the camera.
  bool Figure(const eng::Vec3& feet, eng::Rect& out) const;
};

}  // namespace content
