// Where a shell opens on the picture: inside it, off what must stay clear,
// apart from the shells in the air, and somewhere even with no room left.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/FireworkShow.h"

namespace {

const eng::Vec2 kScreen{540, 960};
const FireworkShow::Shape kShape;

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
float Shared(const eng::Rect& a, const eng::Rect& b) {
  const eng::Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
}
bool Inside(const eng::Rect& r) { return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= kScreen.x && r.max.y <= kScreen.y; }

TEST(FireworkFramingTest, AShellOpensHighestWhereItsWholeCloudIsFree) {
  // A top bar, and a banner across the picture under it.
  const std::vector<eng::Rect> clear = {{{0, 0}, {540, 130}}, {{20, 130}, {520, 330}}};
  const FireworkShow::Spot spot = FireworkShow::PickSpot(kScreen, clear, {}, 160, kShape);
  const eng::Rect cloud = FireworkShow::Reach(spot, kShape);
  EXPECT_TRUE(Inside(cloud));
  for (const eng::Rect& c : clear) EXPECT_FALSE(Overlap(cloud, c));
  EXPECT_FLOAT_EQ(spot.radius, 160.0f) << "a full-size shell fits under the banner";
  EXPECT_LT(cloud.min.y, 330 + 40) << "right under the banner, not lower down";

  // A second shell keeps (nearly all) clear of the first.
  const FireworkShow::Spot next = FireworkShow::PickSpot(kScreen, clear, {spot}, 160, kShape);
  const eng::Rect second = FireworkShow::Reach(next, kShape);
  EXPECT_LT(Shared(second, cloud), 0.1f * Shared(second, second));
}

TEST(FireworkFramingTest, AFullShellLowerDownBeatsASmallOneHighUp) {
  // A band under the top bar with room for a small shell only, and the
  // lowest third free.
  const std::vector<eng::Rect> clear = {{{0, 0}, {540, 100}}, {{0, 330}, {540, 530}}};
  const FireworkShow::Spot spot = FireworkShow::PickSpot(kScreen, clear, {}, 160, kShape);
  EXPECT_FLOAT_EQ(spot.radius, 160.0f) << "opened at (" << spot.centre.x << ", " << spot.centre.y << ")";
  const eng::Rect cloud = FireworkShow::Reach(spot, kShape);
  EXPECT_TRUE(Inside(cloud));
  for (const eng::Rect& c : clear) EXPECT_FALSE(Overlap(cloud, c));
}

TEST(FireworkFramingTest, ARoomTooSmallGetsASmallerShellAndNoRoomStillOne) {
  // Free only in a band 220 pixels high: a full-size cloud is taller.
  const std::vector<eng::Rect> band = {{{0, 0}, {540, 400}}, {{0, 620}, {540, 960}}};
  const FireworkShow::Spot small = FireworkShow::PickSpot(kScreen, band, {}, 160, kShape);
  EXPECT_LT(small.radius, 160.0f);
  const eng::Rect cloud = FireworkShow::Reach(small, kShape);
  for (const eng::Rect& c : band) EXPECT_FALSE(Overlap(cloud, c));

  // A screen over all of the picture: the show goes on behind it.
  const FireworkShow::Spot any = FireworkShow::PickSpot(kScreen, {{{0, 0}, {540, 960}}}, {}, 160, kShape);
  EXPECT_GT(any.radius, 0.0f);
  EXPECT_TRUE(Inside({any.centre, any.centre}));
}

}  // namespace
