// A segment's lanes: cars made hidden and let in one per interval, a lane
// slowed to a stop and restored, and the segment leaving once every racer is
// 10 past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/Harness.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/TrackFixture.h"

namespace {

using tracktest::LaneSpec;
using tracktest::RoadSpec;

const std::vector<eng::Vec3> kAcross = {{-10, 0, 0}, {10, 0, 0}};

class LaneTrafficTest : public ::testing::Test {
 protected:
  test::Harness h;
  std::vector<std::shared_ptr<eng::Node>> keep;

  // A racer far behind keeps the segments alive.
  void SetUp() override { tracktest::Director({{0, 0, -50}}); }

  RoadController& Road(RoadSpec layout, eng::Vec3 at = {0, 0, 5}) {
    if (layout.cars.empty())
      layout.cars = {tracktest::CarTemplate("A"), tracktest::CarTemplate("B"), tracktest::CarTemplate("C")};
    keep.insert(keep.end(), layout.cars.begin(), layout.cars.end());
    keep.push_back(tracktest::RoadTemplate(layout));
    return tracktest::PlaceRoad(*keep.back(), at);
  }
  static LaneFollower& Follower(const eng::Ref<CarController>& car) {
    return *car->node().GetComponent<LaneFollower>();
  }
};

TEST_F(LaneTrafficTest, CarsEnterOneIntervalApartToTheFrameInListOrderAndAnEmptyLaneStaysEmpty) {
  RoadSpec layout;
  layout.timePerTurnCar = 2.0f;
  layout.lanes = {{kAcross, 4.0f, {1, 2, 3}}, {kAcross, 4.0f, {}}};
  RoadController& road = Road(layout);
  h.Frames(1);  // the segment comes to life
  ASSERT_EQ(road.cars().size(), 2u);
  const auto& lane = road.cars()[0].listCarPerLand;
  ASSERT_EQ(lane.size(), 3u);
  EXPECT_TRUE(road.cars()[1].listCarPerLand.empty());
  // The empty lane's routine has ended already; the other one waits.
  EXPECT_EQ(h.engine().routineCount(), 1u);

  std::vector<int> entered(3, -1);
  for (int frame = 2; frame <= 400; ++frame) {
    h.Frames(1);
    for (size_t i = 0; i < 3; ++i)
      if (entered[i] < 0 && lane[i]->node().isOn()) entered[i] = frame;
  }
  EXPECT_EQ(entered, (std::vector<int>{121, 241, 361}));
  // Copies keep their template's name.
  EXPECT_EQ(lane[0]->node().name(), "A");
  EXPECT_EQ(lane[1]->node().name(), "B");
  EXPECT_EQ(lane[2]->node().name(), "C");
  EXPECT_EQ(h.engine().routineCount(), 0u);
}

TEST_F(LaneTrafficTest, EachWaitReadsTheIntervalWhenItBegins) {
  RoadSpec layout;
  layout.lanes = {{kAcross, 4.0f, {1, 1}}};
  RoadController& road = Road(layout);
  h.Frames(60);
  road.timePerTurnCar = 0.5f;  // the first wait (2 s) is under way
  h.Frames(61);
  const auto& lane = road.cars()[0].listCarPerLand;
  ASSERT_TRUE(lane[0]->node().isOn());
  h.Frames(29);
  EXPECT_FALSE(lane[1]->node().isOn());
  h.Frames(1);
  EXPECT_TRUE(lane[1]->node().isOn());
}

struct CarNumberCase {
  int number;
  const char* templateName;
  float speed;
  eng::Vec3 scale;
  float firstX;  // where the car is at the end of its first frame of driving
};

TEST_F(LaneTrafficTest, ACarNumberPicksTheTemplateTheDirectionAndTheMirror) {
  const CarNumberCase cases[] = {
      {-3, "C", -4.0f, {1, 1, -1}, 10.0f - 4.0f / 60.0f},
      {2, "B", 4.0f, {1, 1.5f, 1}, -10.0f + 4.0f / 60.0f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CarNumberCase& c = cases[i];
    SCOPED_TRACE(c.number);
    RoadSpec layout;
    layout.cars = {tracktest::CarTemplate("A"), tracktest::CarTemplate("B", {1, 1.5f, 1}), tracktest::CarTemplate("C")};
    layout.lanes = {{kAcross, 4.0f, {c.number}}};
    RoadController& road = Road(layout, {0, 0, 20.0f * static_cast<float>(i)});
    h.Frames(1);
    const auto& car = road.cars()[0].listCarPerLand.at(0);
    EXPECT_FALSE(car->node().isOn());
    EXPECT_EQ(car->speed, c.speed);
    EXPECT_EQ(Follower(car).speed, c.speed);
    EXPECT_EQ(car->IDLane, 0);
    EXPECT_EQ(car->road.get(), &road);
    const eng::Vec3 s = car->node().scaleInParent();
    EXPECT_EQ(s, c.scale);
    EXPECT_EQ(car->node().GetComponent<CarController>(), car.get());
    h.Frames(120);  // let in at the end of this frame
    ASSERT_TRUE(car->node().isOn());
    // Shows up a seeded part of its spacing along from the end its drive
    // starts from, not where the copy was made.
    const float lead = c.speed < 0 ? 20.0f - Follower(car).distance() : Follower(car).distance();
    EXPECT_GE(lead, 0.0f);
    EXPECT_LT(lead, std::abs(c.speed) * road.timePerTurnCar);
    EXPECT_NEAR(car->node().position().x, (c.speed < 0 ? 10.0f : -10.0f) + (c.speed < 0 ? -lead : lead), 1e-3f);
    h.Frames(1);
    EXPECT_NEAR(car->node().position().x, c.firstX + (c.speed < 0 ? -lead : lead), 1e-3f);
  }
  // Copies keep their template's name: no car came from the first template.
  EXPECT_NE(h.Find("C"), nullptr);
  EXPECT_NE(h.Find("B"), nullptr);
  EXPECT_EQ(h.Find("A"), nullptr);
}

// The speeds a car is given, in order, from the start of a slow-down until
// it ends, and the frames each was held.
struct SpeedRun {
  std::vector<float> speeds;
  std::vector<int> held;
};

SpeedRun Record(test::Harness& h, LaneFollower& follower, int frames) {
  SpeedRun run;
  run.speeds.push_back(follower.speed);
  run.held.push_back(0);
  for (int i = 0; i < frames; ++i) {
    h.Frames(1);
    if (follower.speed != run.speeds.back()) {
      run.speeds.push_back(follower.speed);
      run.held.push_back(0);
    }
    ++run.held.back();
  }
  return run;
}

// `count` speeds evenly from `first` to `last`, then the stop.
std::vector<float> Steps(float first, float last, int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i)
    out.push_back(first + (last - first) * static_cast<float>(i) / static_cast<float>(count - 1));
  out.push_back(0.0f);
  return out;
}

struct SlowCase {
  float laneSpeed;
  int number;
  std::vector<float> expected;  // speeds after the lane is hit, the first one at once
};

TEST_F(LaneTrafficTest, AHitLaneSlowsByATenthEveryStepAndThenStops) {
  const SlowCase cases[] = {
      {5.0f, 1, Steps(4.9f, 4.0f, 10)},
      {2.5f, -1, Steps(-2.4f, -2.0f, 5)},
      {0.0f, 1, {0.0f}},
      // Its tenfold is no multiple of 5: the counter steps over 0 and that ends it too.
      {3.3f, 1, Steps(3.2f, 2.6f, 7)},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const SlowCase& c = cases[k];
    SCOPED_TRACE(c.laneSpeed);
    RoadSpec layout;
    layout.timePerTurnCar = 0.1f;
    layout.lanes = {{kAcross, c.laneSpeed, {c.number}}};
    RoadController& road = Road(layout, {0, 0, 5.0f + 20.0f * static_cast<float>(k)});
    h.Frames(10);
    const auto& car = road.cars()[0].listCarPerLand.at(0);
    ASSERT_TRUE(car->node().isOn());
    const size_t before = h.engine().routineCount();
    road.SetSpeedLaneDown(0, 0.0f);
    const SpeedRun run = Record(h, Follower(car), 60);
    ASSERT_EQ(run.speeds.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(run.speeds[i], c.expected[i], 1e-4f) << i;
    // Each step stands for a wait of 0.02 s: two frames (the first began
    // between two frames).
    for (size_t i = 1; i + 1 < run.held.size(); ++i) EXPECT_EQ(run.held[i], 2) << i;
    EXPECT_EQ(run.speeds.back(), 0.0f);
    EXPECT_EQ(h.engine().routineCount(), before);                      // the slow-down has ended
    EXPECT_EQ(car->speed, c.number > 0 ? c.laneSpeed : -c.laneSpeed);  // the spawn speed stays
  }
}

TEST_F(LaneTrafficTest, RestoringALaneStopsItsSlowDownsAndLeavesOtherLanesAndSegmentsAlone) {
  RoadSpec layout;
  layout.timePerTurnCar = 0.1f;
  layout.lanes = {{kAcross, 3.0f, {1, 2}}, {kAcross, 4.0f, {1, 2, 3}}};
  RoadController& hit = Road(layout, {0, 0, 5});
  RoadController& other = Road(layout, {0, 0, 15});
  h.Frames(30);
  auto speeds = [&](const RoadController& road, size_t lane) {
    std::vector<float> out;
    for (const auto& car : road.cars()[lane].listCarPerLand) out.push_back(Follower(car).speed);
    return out;
  };

  // Two runners hit lane 1 before it is restored: two slow-downs per car.
  hit.SetSpeedLaneDown(1, 0.0f);
  h.Frames(4);
  hit.SetSpeedLaneDown(1, 0.0f);
  h.Frames(6);
  for (float s : speeds(hit, 1)) {
    EXPECT_LT(s, 4.0f);
    EXPECT_GT(s, 0.0f);  // still slowing
  }
  EXPECT_EQ(speeds(hit, 0), (std::vector<float>{3, 3}));
  EXPECT_EQ(speeds(other, 1), (std::vector<float>{4, 4, 4}));

  hit.SetSpeedLaneUp(1, 4.0f);
  EXPECT_EQ(speeds(hit, 1), (std::vector<float>{4, 4, 4}));
  h.Frames(120);
  EXPECT_EQ(speeds(hit, 1), (std::vector<float>{4, 4, 4}));
  EXPECT_EQ(speeds(hit, 0), (std::vector<float>{3, 3}));
  EXPECT_EQ(speeds(other, 1), (std::vector<float>{4, 4, 4}));

  // A restore with a backwards speed gives every car of the lane that speed.
  other.SetSpeedLaneDown(0, 0.0f);
  h.Frames(60);
  EXPECT_EQ(speeds(other, 0), (std::vector<float>{0, 0}));
  other.SetSpeedLaneUp(0, -3.0f);
  h.Frames(5);
  EXPECT_EQ(speeds(other, 0), (std::vector<float>{-3, -3}));
}

TEST_F(LaneTrafficTest, SetSpeedDrivesTheCarButKeepsItsSpawnSpeed) {
  RoadSpec layout;
  layout.timePerTurnCar = 0.1f;
  layout.lanes = {{kAcross, 5.0f, {1}}};
  RoadController& road = Road(layout);
  h.Frames(10);
  const auto& car = road.cars()[0].listCarPerLand.at(0);
  car->SetSpeed(3.0f);
  const float x = car->node().position().x;
  h.Frames(60);
  EXPECT_NEAR(car->node().position().x - x, 3.0f, 1e-3f);
  EXPECT_EQ(car->speed, 5.0f);
}

TEST_F(LaneTrafficTest, ACarSwitchedOffStandsUntilSwitchedOnAndACopyOfOneDrivesOnItsOwn) {
  RoadSpec layout;
  layout.timePerTurnCar = 0.1f;
  layout.lanes = {{kAcross, 5.0f, {1, 1}}};
  RoadController& road = Road(layout);
  h.Frames(20);  // both cars are on the lane
  const auto& lane = road.cars()[0].listCarPerLand;
  LaneFollower& first = Follower(lane.at(0));
  LaneFollower& second = Follower(lane.at(1));
  // Outside its segment a car's copy is stepped by nobody but itself.
  eng::Node& copy = eng::Duplicate(lane[0]->node(), nullptr);
  h.Frames(1);
  const LaneFollower& copied = *copy.GetComponent<LaneFollower>();

  first.node().SetOn(false);
  const float d1 = first.distance(), d2 = second.distance(), dc = copied.distance();
  h.Frames(30);  // half a second at 5
  EXPECT_EQ(first.distance(), d1);
  EXPECT_NEAR(second.distance() - d2, 2.5f, 1e-3f);
  EXPECT_NEAR(copied.distance() - dc, 2.5f, 1e-3f);
  first.node().SetOn(true);
  h.Frames(30);
  EXPECT_NEAR(first.distance() - d1, 2.5f, 1e-3f);
  EXPECT_NEAR(second.distance() - d2, 5.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Removal.

class RoadRemovalTest : public ::testing::Test {
 protected:
  test::Harness h;
  std::shared_ptr<eng::Node> car = tracktest::CarTemplate("Car");
  std::shared_ptr<eng::Node> roadTemplate;
  RoadController* road = nullptr;

  void Place() {
    RoadSpec layout;
    layout.timePerTurnCar = 0.1f;
    layout.cars = {car};
    layout.lanes = {{kAcross, 4.0f, {1, 1}}};
    roadTemplate = tracktest::RoadTemplate(layout);
    road = &tracktest::PlaceRoad(*roadTemplate, {0, 0, 5});
  }
};

TEST_F(RoadRemovalTest, TheSegmentGoesWithItsCarsInTheFirstFrameEveryRacerIsTenPastIt) {
  GameManager& gm = tracktest::Director({{0, 0, 5 + 9.9f}, {0, 0, 5 + 30.0f}});
  Place();
  eng::Ref<RoadController> ref(road);
  h.Frames(30);
  ASSERT_TRUE(ref);
  const auto cars = road->cars()[0].listCarPerLand;
  ASSERT_EQ(cars.size(), 2u);
  EXPECT_FALSE(road->CheckPassRoad());

  // A racer behind the segment keeps it too.
  gm.listPlayer[0]->node().SetPosition({0, 0, -3});
  h.Frames(1);
  EXPECT_TRUE(ref);
  gm.listPlayer[0]->node().SetPosition({0, 0, 5 + 9.99f});
  h.Frames(1);
  EXPECT_TRUE(ref);
  gm.listPlayer[0]->node().SetPosition({0.5f, 3, 5 + 10.0f});
  h.Frames(1);
  EXPECT_FALSE(ref);
  for (const auto& c : cars) EXPECT_FALSE(c);
  EXPECT_EQ(h.Find("Car"), nullptr);
}

TEST_F(RoadRemovalTest, WithNoRacerEverySegmentCountsAsPassed) {
  tracktest::Director({});
  Place();
  eng::Ref<RoadController> ref(road);
  EXPECT_TRUE(road->CheckPassRoad());
  h.Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
