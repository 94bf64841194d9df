// A vehicle on its lane path: the path step, the turn with the lane, a lane
// whose shape changes under it, and the path-mover variant that moves only
// in MOVE.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "track/ObjectMovement.h"
#include "support/Harness.h"
#include "track/CarMovement.h"
#include "track/LaneFollower.h"

namespace {

class VehicleTest : public ::testing::Test {
 protected:
  test::Harness h;

  eng::PathHolder& Lane(const std::vector<eng::Vec3>& points) {
    auto& creator = eng::NewObject("Lane").AddComponent<eng::PathHolder>();
    creator.SetLocalPath(eng::CurvePath(points, false, 90.0f));
    return creator;
  }
  LaneFollower& Vehicle(eng::PathHolder& lane, float speed) {
    auto& follower = eng::NewObject("Vehicle").AddComponent<LaneFollower>();
    follower.lanePath = &lane;
    follower.speed = speed;
    return follower;
  }
};

TEST_F(VehicleTest, AVehicleTurnsWithACurvedLaneUnlessItKeepsItsOrientation) {
  // A quarter circle from heading +x to heading +z.
  auto& lane = Lane({{0, 0, 0}, {2, 0, 0.536f}, {3.464f, 0, 2}, {4, 0, 4}});
  auto& turning = Vehicle(lane, 3.0f);
  auto& steady = Vehicle(lane, 3.0f);
  steady.notFollowRotation = true;
  const eng::Quat fixed = eng::YawQuat(0.3f);
  steady.node().SetRotation(fixed);
  h.Frames(1);
  const eng::Vec3 early = turning.node().forward();
  h.Seconds(1.9);
  const eng::Vec3 late = turning.node().forward();
  EXPECT_GT(early.x, 0.9f);
  EXPECT_GT(late.z, 0.9f);
  EXPECT_NEAR(late.y, 0.0f, 1e-4f);  // stays upright on a level lane
  EXPECT_NEAR(glm::dot(steady.node().rotation(), fixed), 1.0f, 1e-5f);
  // Both drove the same way along the lane.
  EXPECT_NEAR(eng::Distance(steady.node().position(), turning.node().position()), 0.0f, 1e-4f);
}

// Cars sit in their segment's frame of reference (a car parent beside the
// lanes), where they are placed from the path's own samples: that must put
// them where the world path does, also after the lane or the segment moved.
TEST_F(VehicleTest, AVehicleInItsLanesFrameIsPlacedWhereTheWorldPathPutsIt) {
  auto& segment = eng::NewObject("Segment");
  segment.SetPosition({3, 0, 7});
  segment.SetRotation(eng::YawQuat(0.4f));
  auto& cars = eng::NewObject("Cars", &segment);
  for (const std::vector<eng::Vec3>& points : {std::vector<eng::Vec3>{{-8, 0, 0}, {8, 0, 1}},
                                               std::vector<eng::Vec3>{{-8, 0, 0}, {-3, 0, 1}, {0, 0, -1}, {6, 0, 0.5f}},
                                               std::vector<eng::Vec3>{{-8, 0, 0}, {0, 1.5f, 0}, {8, 0, 0}}}) {
    auto& laneObject = eng::NewObject("Lane", &segment);
    auto& lane = laneObject.AddComponent<eng::PathHolder>();
    lane.SetLocalPath(eng::CurvePath(points, false, 90.0f));
    auto& inside = Vehicle(lane, 3.0f);
    inside.node().SetParent(&cars, false);
    auto& outside = Vehicle(lane, 3.0f);
    for (int step = 0; step < 8; ++step) {
      // Midway the cars and then the lane leave the shared frame and come
      // back, and the segment moves: every frame is placed by what holds now.
      if (step == 1) cars.SetPositionInParent({1, 0, 0});
      if (step == 2) cars.SetPositionInParent({0, 0, 0});
      if (step == 3) laneObject.SetPositionInParent({0, 0, 2});
      if (step == 4) segment.SetPosition({3, 0, 9});
      if (step == 5) laneObject.SetPositionInParent({0, 0, 0});
      if (step == 6) segment.SetRotation(eng::YawQuat(-0.2f));
      h.Seconds(0.5);
      const eng::Node& a = inside.node();
      const eng::Node& b = outside.node();
      EXPECT_NEAR(eng::Distance(a.position(), b.position()), 0.0f, 1e-4f) << points.size() << " points, step " << step;
      EXPECT_NEAR(std::abs(glm::dot(a.rotation(), b.rotation())), 1.0f, 1e-5f)
          << points.size() << " points, step " << step;
    }
  }
}

TEST_F(VehicleTest, EndOfPathSettingsDecideWhereADistancePastAnEndLeads) {
  struct Case {
    int endOfPath;
    float speed;
    float x;  // after 3 s on a 10-long lane
  };
  const Case cases[] = {{0, 4.0f, 2.0f}, {1, 4.0f, 8.0f}, {2, 4.0f, 10.0f}, {0, -4.0f, 8.0f}, {2, -4.0f, 0.0f}};
  auto& lane = Lane({{0, 0, 0}, {10, 0, 0}});
  std::vector<LaneFollower*> vehicles;
  for (const Case& c : cases) {
    vehicles.push_back(&Vehicle(lane, c.speed));
    vehicles.back()->endOfPath = c.endOfPath;
  }
  h.Seconds(3.0);
  for (size_t i = 0; i < vehicles.size(); ++i)
    EXPECT_NEAR(vehicles[i]->node().position().x, cases[i].x, 1e-3f) << "case " << i;
}

TEST_F(VehicleTest, WhenItsLaneChangesShapeAVehicleGoesOnFromTheNearestPointOfTheNewShape) {
  auto& lane = Lane({{-10, 0, 0}, {10, 0, 0}});
  auto& vehicle = Vehicle(lane, 2.0f);
  h.Seconds(1.0);
  ASSERT_NEAR(vehicle.node().position().x, -8.0f, 1e-3f);
  // A longer lane along the same line: the vehicle is 12 along it now.
  lane.SetLocalPath(eng::CurvePath({{-20, 0, 0}, {20, 0, 0}}, false, 90.0f));
  EXPECT_NEAR(vehicle.distance(), 12.0f, 0.05f);
  h.Frames(1);
  EXPECT_NEAR(vehicle.node().position().x, -8.0f + 2.0f / 60.0f, 0.05f);
}

TEST_F(VehicleTest, ACopyOfADrivingVehicleHasItsOwnSubscriptionToTheLane) {
  auto& lane = Lane({{-10, 0, 0}, {10, 0, 0}});
  auto& vehicle = Vehicle(lane, 2.0f);
  h.Seconds(1.0);
  // Gone before its first frame, so before it could subscribe by itself.
  eng::Destroy(eng::Duplicate(vehicle.node(), nullptr));
  h.Frames(1);
  const float x = vehicle.node().position().x;
  lane.SetLocalPath(eng::CurvePath({{-30, 0, 0}, {30, 0, 0}}, false, 90.0f));
  // Still told of the change after its copy has gone.
  EXPECT_NEAR(vehicle.distance(), x + 30.0f, 0.05f);
  eng::Destroy(vehicle.node());
  h.Frames(1);
  lane.SetLocalPath(eng::CurvePath({{-5, 0, 0}, {5, 0, 0}}, false, 90.0f));  // nobody left to tell
}

TEST_F(VehicleTest, AVehicleWithoutALaneStandsStill) {
  auto& follower = eng::NewObject("Vehicle").AddComponent<LaneFollower>();
  follower.node().SetPosition({1, 0, 2});
  h.Seconds(0.5);
  EXPECT_EQ(follower.node().position(), eng::Vec3(1, 0, 2));
}

TEST_F(VehicleTest, TheCarMoverTakesPathStepsOnlyInMove) {
  auto& lane = Lane({{0, 0, 0}, {20, 0, 0}});
  const CarState states[] = {CarState::SPAWN, CarState::MOVE, CarState::STOP};
  std::vector<CarMovement*> movers;
  for (CarState s : states) {
    auto& mover = eng::NewObject("Mover").AddComponent<CarMovement>();
    mover.path = &lane;
    mover.speed = 3.0f;
    mover.state = s;
    movers.push_back(&mover);
  }
  h.Seconds(1.0);
  EXPECT_NEAR(movers[0]->node().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(movers[1]->node().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(movers[2]->node().position().x, 0.0f, 1e-4f);
  ObjectMovement& base = *movers[1];
  base.Stop();
  EXPECT_EQ(movers[1]->state, CarState::STOP);
  h.Seconds(1.0);
  EXPECT_NEAR(movers[1]->node().position().x, 3.0f, 1e-3f);
}

}  // namespace
