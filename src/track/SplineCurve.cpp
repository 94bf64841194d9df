/*
 * Evaluates a spline piece as a cubic in t, from stored or passed points.
 */
#include "track/SplineCurve.h"

void SplineCurve::ApplyPoints(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, eng::Vec2 p4) { _points = {p1, p2, p3, p4}; }

eng::Vec2 SplineCurve::GetPoint(float t) const { return GetPoint(_points[0], _points[1], _points[2], _points[3], t); }

eng::Vec2 SplineCurve::GetPoint(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // At t = 1 the a, b and d terms cancel, leaving half of 2c.
  return 0.5f *
         (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 + (-a + 3.0f * b - 3.0f * c + d) * t3);
}
