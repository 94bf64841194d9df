// The curve itself: through its points in order, paced by arc length, smooth at
// every point, the three end hooks and the orientation frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/path/CurvePath.h"
#include "support/Near.h"

namespace {

using eng::CurvePath;
using eng::EndOfPath;
using eng::Quat;
using eng::Vec3;

using test::ExpectNear;

std::vector<Vec3> Circle(int count, float radius) {
  std::vector<Vec3> pts;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * eng::kPi * static_cast<float>(i) / static_cast<float>(count);
    pts.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
  }
  return pts;
}

// An uneven route with turns, climbs and unequal spacing.
const std::vector<Vec3> kRoute = {{0, 0, 0},  {1, 0, 6},  {-2, 1.5f, 11}, {-2, 3, 20},
                                  {4, 3, 24}, {9, 1, 23}, {12, 0, 30}};

TEST(CurvePathTest, PassesThroughEveryPointInOrder) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    const CurvePath path(kRoute, closed, 90.0f);
    float previous = -1.0f;
    for (const Vec3& p : kRoute) {
      const float d = path.ClosestDistance(p);
      ExpectNear(path.PointAt(d, EndOfPath::Stop), p);
      EXPECT_GT(d, previous) << "points are visited in order";
      previous = d;
    }
    ExpectNear(path.PointAt(0.0f, EndOfPath::Stop), kRoute.front());
    ExpectNear(path.PointAt(path.length(), EndOfPath::Stop), closed ? kRoute.front() : kRoute.back());
  }
  // Closing adds the way back from the last point to the first.
  const float open = CurvePath(kRoute, false).length();
  const float closed = CurvePath(kRoute, true).length();
  EXPECT_GT(closed - open, eng::Distance(kRoute.back(), kRoute.front()) * 0.99f);
}

TEST(CurvePathTest, DistanceIsArcLength) {
  // Points taken from a circle give the circle back, walked at an even pace.
  const float r = 10.0f;
  const CurvePath circle(Circle(8, r), true, 90.0f);
  EXPECT_NEAR(circle.length(), 2.0f * eng::kPi * r, 0.005f * circle.length());
  for (int k = 0; k < 64; ++k) {
    const float d = circle.length() * static_cast<float>(k) / 64.0f;
    const Vec3 p = circle.PointAt(d, EndOfPath::Wrap);
    EXPECT_NEAR(glm::length(p), r, 0.01f * r);
    float angle = std::atan2(p.x, p.z);
    if (angle < -1e-3f) angle += 2.0f * eng::kPi;
    EXPECT_NEAR(angle, 2.0f * eng::kPi * d / circle.length(), 0.01f) << "at distance " << d;
  }

  // On an uneven route, equal distance steps cover equal stretches of curve.
  const CurvePath path(kRoute, false, 90.0f);
  const float step = path.length() / 40.0f;
  for (int k = 0; k < 40; ++k) {
    float walked = 0.0f;
    Vec3 last = path.PointAt(step * static_cast<float>(k), EndOfPath::Stop);
    for (int j = 1; j <= 50; ++j) {
      const Vec3 p = path.PointAt(step * (static_cast<float>(k) + static_cast<float>(j) / 50.0f), EndOfPath::Stop);
      walked += eng::Distance(p, last);
      last = p;
    }
    EXPECT_NEAR(walked, step, 0.01f * step) << "step " << k;
  }
}

TEST(CurvePathTest, TangentIsContinuousAtEveryPoint) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    const CurvePath path(kRoute, closed, 90.0f);
    for (size_t i = 1; i + 1 < kRoute.size(); ++i) {
      const float d = path.ClosestDistance(kRoute[i]);
      const Vec3 before = path.DirectionAt(d - 0.02f, EndOfPath::Stop);
      const Vec3 after = path.DirectionAt(d + 0.02f, EndOfPath::Stop);
      EXPECT_GT(glm::dot(before, after), 0.999f) << "at point " << i;
    }
    if (closed) {
      const Vec3 beforeSeam = path.DirectionAt(path.length() - 0.02f, EndOfPath::Stop);
      const Vec3 afterSeam = path.DirectionAt(0.02f, EndOfPath::Stop);
      EXPECT_GT(glm::dot(beforeSeam, afterSeam), 0.999f) << "at the seam";
    }
  }
}

TEST(CurvePathTest, EndOfPathBehaviours) {
  // A straight run along +x of length 10: the point's x is the fraction × 10.
  const CurvePath path({{0, 0, 0}, {10, 0, 0}}, false, 90.0f);
  ASSERT_NEAR(path.length(), 10.0f, 1e-4f);
  struct Case {
    float distance;
    EndOfPath end;
    float x;
  };
  const Case cases[] = {
      {4, EndOfPath::Wrap, 4},           {10, EndOfPath::Wrap, 0},          {12, EndOfPath::Wrap, 2},
      {25, EndOfPath::Wrap, 5},          {-3, EndOfPath::Wrap, 7},          {-13, EndOfPath::Wrap, 7},
      {4, EndOfPath::BackAndForth, 4},   {10, EndOfPath::BackAndForth, 10}, {12, EndOfPath::BackAndForth, 8},
      {20, EndOfPath::BackAndForth, 0},  {23, EndOfPath::BackAndForth, 3},  {-3, EndOfPath::BackAndForth, 3},
      {-12, EndOfPath::BackAndForth, 8}, {4, EndOfPath::Stop, 4},           {10, EndOfPath::Stop, 10},
      {12, EndOfPath::Stop, 10},         {-3, EndOfPath::Stop, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << " end " << static_cast<int>(c.end));
    EXPECT_NEAR(path.Fraction(c.distance, c.end), c.x / 10.0f, 1e-4f);
    ExpectNear(path.PointAt(c.distance, c.end), {c.x, 0, 0});
  }
  // A single point has length 0: every distance is fraction 0, on that point.
  const CurvePath dot(std::vector<Vec3>{Vec3(3, 1, 2)}, false, 90.0f);
  EXPECT_FALSE(dot.empty());
  EXPECT_EQ(dot.length(), 0.0f);
  for (EndOfPath end : {EndOfPath::Wrap, EndOfPath::BackAndForth, EndOfPath::Stop}) {
    EXPECT_EQ(dot.Fraction(7.0f, end), 0.0f);
    ExpectNear(dot.PointAt(7.0f, end), {3, 1, 2});
  }
}

TEST(CurvePathTest, OrientationOfLevelStretches) {
  struct Case {
    const char* name;
    Vec3 heading;
    float expectedQy;  // the y of the rotation with w >= 0
  };
  const float s15 = std::sin(15.0f * eng::kDeg2Rad);
  const float s30 = std::sin(30.0f * eng::kDeg2Rad);
  const Case cases[] = {
      {"+z", {0, 0, 1}, 0.0f},
      {"+x", {1, 0, 0}, std::sqrt(0.5f)},
      {"-x", {-1, 0, 0}, -std::sqrt(0.5f)},
      {"30 towards +x", {s30, 0, std::cos(30.0f * eng::kDeg2Rad)}, s15},
      {"30 towards -x", {-s30, 0, std::cos(30.0f * eng::kDeg2Rad)}, -s15},
      // Nearly backwards: the sign of the quaternion decides the yaw's sign.
      {"170 towards -x",
       {-std::sin(170.0f * eng::kDeg2Rad), 0, std::cos(170.0f * eng::kDeg2Rad)},
       -std::sin(85.0f * eng::kDeg2Rad)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 start(2, 1, -3);
    const CurvePath upright({start, start + c.heading * 5.0f, start + c.heading * 10.0f}, false, 90.0f);
    const float d = 4.0f;
    ExpectNear(upright.DirectionAt(d, EndOfPath::Stop), c.heading);
    ExpectNear(upright.NormalAt(d, EndOfPath::Stop), {0, 1, 0});
    const Quat q = upright.RotationAt(d, EndOfPath::Stop);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_GE(q.w, 0.0f);
    EXPECT_NEAR(q.y, c.expectedQy, 1e-4f);
    ExpectNear(q * Vec3(0, 0, 1), c.heading);
    ExpectNear(q * Vec3(0, 1, 0), {0, 1, 0});

    // Without the turn the normal lies flat, on the right: up × heading.
    const CurvePath flat({start, start + c.heading * 10.0f}, false, 0.0f);
    ExpectNear(flat.NormalAt(d, EndOfPath::Stop), glm::normalize(glm::cross(Vec3(0, 1, 0), c.heading)));
  }
  const CurvePath north({{0, 0, 0}, {0, 0, 10}}, false, 90.0f);
  const Quat q = north.RotationAt(5.0f, EndOfPath::Stop);
  EXPECT_NEAR(q.w, 1.0f, 1e-5f) << "heading +z upright is the identity";
  EXPECT_NEAR(CurvePath({{0, 0, 0}, {0, 0, 10}}, false, 0.0f).NormalAt(5, EndOfPath::Stop).x, 1.0f, 1e-5f);
}

TEST(CurvePathTest, HeightIsKeptAndFramesStayValidOnSlopesAndVerticals) {
  // An uprise: flat, up a ramp, flat on top.
  const std::vector<Vec3> ramp = {{0, 0, 0}, {0, 0, 10}, {0, 4, 20}, {0, 4, 30}};
  const CurvePath path(ramp, false, 90.0f);
  for (const Vec3& p : ramp) EXPECT_NEAR(path.PointAt(path.ClosestDistance(p), EndOfPath::Stop).y, p.y, 1e-3f);
  const float mid = path.ClosestDistance({0, 2, 15});
  EXPECT_NEAR(path.PointAt(mid, EndOfPath::Stop).y, 2.0f, 0.3f);
  EXPECT_GT(path.DirectionAt(mid, EndOfPath::Stop).y, 0.3f) << "climbing";
  const Vec3 n = path.NormalAt(mid, EndOfPath::Stop);
  EXPECT_NEAR(glm::dot(n, path.DirectionAt(mid, EndOfPath::Stop)), 0.0f, 1e-4f);
  EXPECT_GT(n.y, 0.8f) << "leaning back on the slope, still mostly up";

  // Straight up and then over: no side to take the normal from.
  const CurvePath tower({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}, {0, 10, 5}}, false, 90.0f);
  for (int k = 0; k <= 40; ++k) {
    const float d = tower.length() * static_cast<float>(k) / 40.0f;
    const Vec3 dir = tower.DirectionAt(d, EndOfPath::Stop);
    const Vec3 nrm = tower.NormalAt(d, EndOfPath::Stop);
    const Quat q = tower.RotationAt(d, EndOfPath::Stop);
    ASSERT_FALSE(std::isnan(nrm.x) || std::isnan(q.w)) << "at " << d;
    EXPECT_NEAR(glm::length(nrm), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(nrm, dir), 0.0f, 1e-3f);
    ExpectNear(q * Vec3(0, 0, 1), dir, 1e-3f);
  }
}

TEST(CurvePathTest, ClosestDistance) {
  const CurvePath line({{0, 0, 0}, {10, 0, 0}}, false);
  EXPECT_NEAR(line.ClosestDistance({4, 3, -1}), 4.0f, 1e-4f);
  EXPECT_NEAR(line.ClosestDistance({-5, 0, 0}), 0.0f, 1e-4f);
  EXPECT_NEAR(line.ClosestDistance({15, 2, 0}), 10.0f, 1e-4f);

  // Against a fine walk along the route, from points beside it.
  const CurvePath path(kRoute, true, 90.0f);
  const Vec3 probes[] = {{3, 0, 3}, {-4, 2, 15}, {6, 5, 25}, {10, -1, 27}, {5, 0, 10}};
  for (const Vec3& probe : probes) {
    float best = 1e9f, bestD = 0.0f;
    for (int k = 0; k <= 20000; ++k) {
      const float d = path.length() * static_cast<float>(k) / 20000.0f;
      const float dist = eng::Distance(path.PointAt(d, EndOfPath::Stop), probe);
      if (dist < best) best = dist, bestD = d;
    }
    const float found = path.ClosestDistance(probe);
    EXPECT_NEAR(eng::Distance(path.PointAt(found, EndOfPath::Stop), probe), best, 1e-3f);
    EXPECT_NEAR(found, bestD, 0.05f);
  }
}

// A lookup one step short of the end, where rounding puts the distance in
// the slice past the last sample, still blends the last two samples. It read
// one sample past them (found by fuzzing the road files: a lane of length
// 48.2278976 and the lane surface asking for 48.2278938); the asan preset and
// the fuzz replay see that read.
TEST(CurvePathTest, LookupsJustShortOfTheEndStayOnThePath) {
  const std::vector<Vec3> points = {{-32, 0, 0},   {-12, 0, 0.45f}, {-8, 0, 0},      {-3, 0, -0.45f}, {0, 0, 0},
                                    {4, 0, 0.45f}, {8, 0, 0},       {12, 0, -0.45f}, {16, 0, 0}};
  const CurvePath path(points, false, 90.0f);
  float d = path.length();
  for (int k = 0; k < 64; ++k) {
    d = std::nextafter(d, 0.0f);
    Vec3 p;
    Quat q;
    path.PoseAt(d, EndOfPath::Stop, p, q);
    ASSERT_LT(glm::length(p - points.back()), 0.01f) << d;
    ASSERT_LT(glm::length(path.PointAt(d, EndOfPath::Stop) - points.back()), 0.01f) << d;
    ASSERT_GT(path.DirectionAt(d, EndOfPath::Stop).x, 0.5f) << d;
  }
}

}  // namespace
