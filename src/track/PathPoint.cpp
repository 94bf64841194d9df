/*
 * Draws a chain of waypoints and measures the closed ring they form. Both jobs read positions
 * through At, which also answers for missing points, so the loops need no checks of their own. A
 * curved part gets its four control indexes from GetSplinePointIndexes and its samples from
 * SplineCurve, while lengths follow the straight edges even when IsCurved is set.
 */
#include "track/PathPoint.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Sketch.h"
#include "track/SplineCurve.h"

namespace {

eng::Vec2 Flat(const eng::Vec3& p) { return {p.x, p.y}; }

}  // namespace

eng::Vec3 PathPoint::At(int index) const {
  if (index < 0 || index >= count()) return eng::Vec3(0.0f);
  const eng::Node* o = Waypoints[static_cast<size_t>(index)].get();
  return o ? o->position() : eng::Vec3(0.0f);
}

void PathPoint::DrawPreview() const {
  eng::Sketch& sketch = eng::Engine::Get().GetSystem<eng::Sketch>();
  sketch.SetColour(GizmosColor);
  const int n = count();
  for (int i = 0; i < n; ++i) {
    sketch.DrawBall(At(i), 0.5f);
    if (i < n - 1) DrawPart(i);
  }
}

void PathPoint::DrawPart(int ind) const {
  const int n = count();
  if (n == 0) return;
  eng::Sketch& sketch = eng::Engine::Get().GetSystem<eng::Sketch>();
  if (!IsCurved) {
    // The modulo closes the ring: of 4 waypoints, part 3 runs from 3 back to 0. DrawPreview stops
    // before that part.
    sketch.DrawLine(At(ind), At((ind + 1) % n));
    return;
  }
  const auto pts = GetDivededPoints(ind);
  for (size_t k = 0; k < 10; ++k) sketch.DrawLine(eng::Vec3(pts[k], 0.0f), eng::Vec3(pts[k + 1], 0.0f));
}

std::array<int, 4> PathPoint::GetSplinePointIndexes(int baseInd, bool isForwardDirection) const {
  const int dir = isForwardDirection ? 1 : -1;
  const int last = std::max(count() - 1, 0);
  auto clamp = [last](int i) { return std::clamp(i, 0, last); };
  // Neighbours are clamped, not wrapped, so an end point stands in for the one beyond it: with 4
  // waypoints, forward part 0 gives 0, 0, 1, 2 and part 2 gives 1, 2, 3, 3.
  return {clamp(baseInd - dir), baseInd, clamp(baseInd + dir), clamp(baseInd + 2 * dir)};
}

std::array<eng::Vec2, 11> PathPoint::GetDivededPoints(int ind) const {
  const std::array<int, 4> i = GetSplinePointIndexes(ind, true);
  const eng::Vec2 a = Flat(At(i[0])), b = Flat(At(i[1])), c = Flat(At(i[2])), d = Flat(At(i[3]));
  std::array<eng::Vec2, 11> pts{};
  size_t k = 0;
  // The running single-precision sum is the t, as it always was: its last
  // value lies a rounding step above 1.
  for (float t = 0.0f; t <= 1.001f && k < pts.size(); t += 0.1f) pts[k++] = SplineCurve::GetPoint(a, b, c, d, t);
  return pts;
}

float PathPoint::GetLength() const {
  float sum = 0.0f;
  // Two waypoints 3 apart sum to 6, there and back.
  for (int i = 0; i < count(); ++i) sum += GetLength(i);
  return sum;
}

float PathPoint::GetLength(int startInd) const {
  const int n = count();
  if (startInd < 0 || startInd >= n) return 0.0f;
  return glm::distance(Flat(At(startInd)), Flat(At((startInd + 1) % n)));
}
