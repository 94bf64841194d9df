// Debug drawing: balls and line segments in world space, in a current colour,
// drawn over the scene by the renderer of windowed builds (headless runs keep
// them as data). Whoever draws clears the sketch and draws it anew each frame;
// the sketch itself knows nothing of what the shapes mean.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

class Sketch : public System {
 public:
  struct Ball {
    Vec3 centre;
    float radius;
    Vec4 colour;
  };
  struct Line {
    Vec3 from, to;
    Vec4 colour;
  };

  void SetColour(const Vec4& colour) { colour_ = colour; }
  const Vec4& colour() const { return colour_; }
  // A solid ball of `radius` at `centre`, in the current colour.
  void DrawBall(const Vec3& centre, float radius) { balls_.push_back({centre, radius, colour_}); }
  // A line segment between two points, in the current colour.
  void DrawLine(const Vec3& from, const Vec3& to) { lines_.push_back({from, to, colour_}); }
  void Clear() {
    balls_.clear();
    lines_.clear();
  }

  const std::vector<Ball>& balls() const { return balls_; }
  const std::vector<Line>& lines() const { return lines_; }

 private:
  Vec4 colour_{1.0f};
  std::vector<Ball> balls_;
  std::vector<Line> lines_;
};

}  // namespace eng
