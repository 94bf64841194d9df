// Where the runners' route crosses a lane (the zebra's place) comes out of a
// search that leaves out the route points too far from the lane to win: it
// must find exactly what the search of every point finds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/track/LaneSurfaces.h"
#include "platform/path/CurvePath.h"

namespace {

using eng::Vec3;

Vec3 EveryPointSearch(const std::vector<Vec3>& route, const eng::CurvePath& lane) {
  float best = 1e30f;
  Vec3 at(0.0f);
  for (size_t i = 0; i + 1 < route.size(); ++i)
    for (int k = 0; k <= 20; ++k) {
      const Vec3 p = glm::mix(route[i], route[i + 1], static_cast<float>(k) / 20.0f);
      const Vec3 q = lane.PointAt(lane.ClosestDistance(p), eng::EndOfPath::Stop);
      const float d = glm::length(Vec3(p.x - q.x, 0.0f, p.z - q.z));
      if (d < best) best = d, at = q;
    }
  return at;
}

TEST(RouteCrossingTest, FindsWhatTheSearchOfEveryPointFinds) {
  const std::vector<std::vector<Vec3>> routes = {
      {{0, 0, -3}, {0, 0, 3}},
      {{0.3f, 0, -4}, {-0.2f, 0, 0}, {0.5f, 0.4f, 4}},
      {{5, 0, -6}, {5, 0, 6}},  // past the lane's end: the nearest end wins
      {{-2, 0, -2}, {2, 0, 2}},
  };
  const std::vector<std::vector<Vec3>> lanes = {
      {{-15, 0, -0.6f}, {15, 0, -0.6f}},
      {{-15, 0, 1}, {-5, 0, 2.5f}, {5, 0, -1.5f}, {15, 0, 1}},  // curly
      {{-4, 0, 0}, {4, 1.5f, 0}},                               // rising, short
  };
  for (const auto& route : routes)
    for (const auto& points : lanes) {
      const eng::CurvePath lane(points, false, 90.0f);
      const auto found = content::track::RouteCrossing(route, lane);
      ASSERT_TRUE(found.has_value());
      const Vec3 want = EveryPointSearch(route, lane);
      EXPECT_EQ(found->x, want.x);
      EXPECT_EQ(found->y, want.y);
      EXPECT_EQ(found->z, want.z);
    }
}

}  // namespace
