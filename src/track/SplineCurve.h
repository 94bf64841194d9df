// One piece of a uniform Catmull–Rom spline in the plane: the curve from b to
// c, bent by the neighbours a and d.
#pragma once

#include <array>

#include "platform/core/Math.h"

class SplineCurve {
 public:
  // Stores the four control points a, b, c, d, in that order.
  void ApplyPoints(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, eng::Vec2 p4);
  // The curve through the stored points at t (0 gives b, 1 gives c).
  eng::Vec2 GetPoint(float t) const;
  static eng::Vec2 GetPoint(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, float t);

 private:
  std::array<eng::Vec2, 4> _points{eng::Vec2(0.0f), eng::Vec2(0.0f), eng::Vec2(0.0f), eng::Vec2(0.0f)};
};
