// The waypoint preview: balls and lines drawn into the sketch, the clamped
// control-point indexes, the 11 spline samples, and lengths in the xy plane.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Sketch.h"
#include "support/Harness.h"
#include "track/PathPoint.h"
#include "track/SplineCurve.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Builds waypoint previews out of plain nodes and reads back what they draw. The sketch belongs to
// the engine, so all paths of one test draw into the same one and their shapes add up until it is
// cleared.
class PathPointTest : public ::testing::Test {
 protected:
  test::Harness h;

  // Waypoints follow the order of `points`, so index i in a test is waypoint i of the path. An
  // empty list gives a path with no waypoints.
  PathPoint& Path(const std::vector<Vec3>& points, bool curved = false) {
    eng::Node& o = eng::NewObject("Preview");
    auto& path = o.AddComponent<PathPoint>();
    for (size_t i = 0; i < points.size(); ++i) {
      eng::Node& p = eng::NewObject("P" + std::to_string(i), &o);
      p.SetPosition(points[i]);
      path.Waypoints.emplace_back(&p);
    }
    path.IsCurved = curved;
    return path;
  }
  eng::Sketch& Drawn() { return h.engine().GetSystem<eng::Sketch>(); }
};

TEST_F(PathPointTest, StraightPreviewDrawsABallPerWaypointAndTheLinesBetweenButNotTheClosingOne) {
  struct Case {
    std::vector<Vec3> points;
    size_t lines;
  };
  // One waypoint has nothing to join, and four give 3 lines, where a closed outline would have 4.
  const Case cases[] = {{{{1, 2, 3}}, 0}, {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 5}}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points.size());
    // Without this the second case would also count the ball drawn by the first.
    Drawn().Clear();
    PathPoint& path = Path(c.points);
    path.GizmosColor = {0.2f, 0.4f, 0.6f, 1.0f};
    path.DrawPreview();
    ASSERT_EQ(Drawn().balls().size(), c.points.size());
    ASSERT_EQ(Drawn().lines().size(), c.lines);
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(Drawn().balls()[i].centre, c.points[i]);
      EXPECT_FLOAT_EQ(Drawn().balls()[i].radius, 0.5f);
      EXPECT_EQ(Drawn().balls()[i].colour, path.GizmosColor);
    }
    // Straight lines keep z: 0–1, 1–2, 2–3.
    for (size_t i = 0; i < c.lines; ++i) {
      EXPECT_EQ(Drawn().lines()[i].from, c.points[i]);
      EXPECT_EQ(Drawn().lines()[i].to, c.points[i + 1]);
    }
  }
}

TEST_F(PathPointTest, ControlPointIndexesAreClampedToTheWaypointsButTheBaseIsNot) {
  PathPoint& five = Path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  PathPoint& two = Path({{0, 0, 0}, {1, 0, 0}});
  using Indexes = std::array<int, 4>;
  // Going forward from base i the indexes are i − 1, i, i + 1, i + 2, each held within the
  // waypoints except i itself. Here −1 becomes 0.
  EXPECT_EQ(five.GetSplinePointIndexes(0, true), (Indexes{0, 0, 1, 2}));
  EXPECT_EQ(five.GetSplinePointIndexes(1, true), (Indexes{0, 1, 2, 3}));
  EXPECT_EQ(five.GetSplinePointIndexes(3, true), (Indexes{2, 3, 4, 4}));
  // Going backward they are i + 1, i, i − 1, i − 2. From base 4, the next case, 5 is held at 4.
  EXPECT_EQ(five.GetSplinePointIndexes(2, false), (Indexes{3, 2, 1, 0}));
  EXPECT_EQ(five.GetSplinePointIndexes(4, false), (Indexes{4, 4, 3, 2}));
  // The neighbours 6, 8 and 9 all become 4, but the base stays 7 with only five waypoints. A
  // caller that uses it as an index must keep it in range itself.
  EXPECT_EQ(five.GetSplinePointIndexes(7, true), (Indexes{4, 7, 4, 4}));
  EXPECT_EQ(two.GetSplinePointIndexes(0, true), (Indexes{0, 0, 1, 1}));
}

TEST_F(PathPointTest, ASplinePartRunsFromItsWaypointToTheNextInElevenSamplesInTheXyPlane) {
  PathPoint& path = Path({{0, 0, 7}, {2, 1, -3}, {4, 3, 9}, {7, 3, 1}}, true);
  // Part 1 runs from waypoint 1 to waypoint 2 with 0 and 3 as its outer control points, so no
  // index is clamped. The uneven z values must leave no mark on the samples.
  const auto pts = path.GetDivededPoints(1);
  EXPECT_EQ(pts[0], Vec2(2, 1));
  EXPECT_NEAR(pts[10].x, 4.0f, 1e-4f);
  EXPECT_NEAR(pts[10].y, 3.0f, 1e-4f);
  // The middle sample is the Catmull–Rom value at t = 0.5 (a = p0 … d = p3).
  const Vec2 a(0, 0), b(2, 1), c(4, 3), d(7, 3);
  // Works out to (2.9375, 2.0625), off the straight line's middle (3, 2), so plain linear steps
  // between the waypoints would fail. Sample 5 of 0 to 10 is t = 0.5.
  const Vec2 mid = 0.5f * (2.0f * b + (c - a) * 0.5f + (2.0f * a - 5.0f * b + 4.0f * c - d) * 0.25f +
                           (-a + 3.0f * b - 3.0f * c + d) * 0.125f);
  EXPECT_NEAR(pts[5].x, mid.x, 1e-5f);
  EXPECT_NEAR(pts[5].y, mid.y, 1e-5f);

  // Drawn curved: ten lines per part, at z = 0, joined end to end.
  path.DrawPreview();
  const auto& lines = Drawn().lines();
  // Four waypoints make three parts of ten lines; a closing part back to the first would make it
  // 40.
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(Drawn().balls().size(), 4u);
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].from.z, 0.0f);
    EXPECT_EQ(lines[k].to.z, 0.0f);
    if (k % 10 != 0) {
      EXPECT_EQ(lines[k].from, lines[k - 1].to);
    }
  }
  EXPECT_EQ(lines[10].from, Vec3(2, 1, 0));
  EXPECT_EQ(lines[29].to.x, path.GetDivededPoints(2)[10].x);
}

TEST_F(PathPointTest, TheStoredPointsGiveTheSameCurve) {
  SplineCurve curve;
  // Before any points are stored the curve lies at the origin for this t.
  EXPECT_EQ(curve.GetPoint(0.3f), Vec2(0.0f));
  curve.ApplyPoints({0, 0}, {1, 2}, {3, 2}, {5, 0});
  for (float t : {0.0f, 0.25f, 1.0f})
    EXPECT_EQ(curve.GetPoint(t), SplineCurve::GetPoint({0, 0}, {1, 2}, {3, 2}, {5, 0}, t));
  // The curve runs between the two middle points; the outer two only bend it.
  EXPECT_EQ(curve.GetPoint(0.0f), Vec2(1, 2));
  EXPECT_EQ(curve.GetPoint(1.0f), Vec2(3, 2));
}

TEST_F(PathPointTest, LengthsCloseThePolylineAndIgnoreZ) {
  // The sides measure 1 each in the xy plane. With z counted, the first alone would be √10 ≈ 3.16.
  PathPoint& square = Path({{0, 0, 0}, {1, 0, 3}, {1, 1, -2}, {0, 1, 8}});
  EXPECT_FLOAT_EQ(square.GetLength(), 4.0f);
  // Part 3 is the closing side, from the last waypoint back to the first. The total of 4 includes
  // it, although the preview does not draw it.
  EXPECT_FLOAT_EQ(square.GetLength(3), 1.0f);
  EXPECT_FLOAT_EQ(square.GetLength(1), 1.0f);

  // Along z only, as our track runs: no length, and a curve in one point.
  PathPoint& alongZ = Path({{2, 1, 0}, {2, 1, 5}, {2, 1, 9}}, true);
  EXPECT_FLOAT_EQ(alongZ.GetLength(), 0.0f);
  EXPECT_FLOAT_EQ(alongZ.GetLength(0), 0.0f);
  // With four equal control points the higher terms cancel, so every sample is exactly that point.
  for (const Vec2& p : alongZ.GetDivededPoints(0)) EXPECT_EQ(p, Vec2(2, 1));

  // With no waypoints there is no closing side to measure, and the length is 0.
  EXPECT_FLOAT_EQ(Path({}).GetLength(), 0.0f);
}

}  // namespace
