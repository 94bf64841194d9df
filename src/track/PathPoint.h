// A waypoint preview for level authors: an ordered list of points drawn as
// balls joined by straight lines or, when asked, by Catmull–Rom curves, and
// the length of the closed polyline through them.
//
// Curves and lengths live in the xy plane (z is dropped, curves are drawn at
// z = 0); balls and straight lines use the full positions. Our track lies
// along z on the ground, so for the real shape of a route the gizmo view
// draws the installed Bezier paths beside the preview.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

class PathPoint : public eng::ComponentT<PathPoint> {
 public:
  std::vector<eng::Ref<eng::Node>> Waypoints;
  bool IsCurved = false;
  eng::Vec4 GizmosColor{1.0f, 1.0f, 1.0f, 1.0f};
  float GizmosRadius = 0.01f;

  // Draws the preview into the engine's sketch (eng::Sketch): a ball of
  // radius 0.5 per waypoint and the parts between them, never the closing one.
  void DrawPreview() const;
  // The part from waypoint `ind` to the next one.
  void DrawPart(int ind) const;
  // 11 samples (t = 0, 0.1, … 1) of the spline part that starts at `ind`.
  std::array<eng::Vec2, 11> GetDivededPoints(int ind) const;
  // The waypoints of the four control points of the part at `baseInd`.
  std::array<int, 4> GetSplinePointIndexes(int baseInd, bool isForwardDirection) const;
  // The closed polyline's length in the xy plane, closing edge included.
  float GetLength() const;
  // From waypoint `startInd` to the next one (the last wraps to the first).
  float GetLength(int startInd) const;

 private:
  // A waypoint's world position; a missing or destroyed one counts as the origin.
  eng::Vec3 At(int index) const;
  int count() const { return static_cast<int>(Waypoints.size()); }
};
