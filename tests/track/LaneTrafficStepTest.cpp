// Each segment steps its cars in one loop of its own instead of one engine
// step per car. The same races run both ways give every car the same
// distance and speed, and every car and racer the same place, to the bit,
// frame for frame: through cars let onto their lanes, lanes slowed to a stop
// by a knocked runner and restored, and segments removed behind the field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/BenchTracks.h"
#include "content/Pilot.h"
#include "content/TrackScene.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/Harness.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/LaneTraffic.h"
#include "track/RoadController.h"

namespace {

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

struct Trace {
  std::vector<uint32_t> numbers;  // every frame's, one after another
  size_t slowedCars = 0;          // cars below their spawn speed, summed over frames
  size_t roadsGone = 0;           // segments removed by the race's end
  size_t steppedInLoops = 0;      // cars the segments' loops stepped, summed over frames
};

Trace Race(content::TrackProvider track, int level, bool oneStep, int maxFrames) {
  LaneTraffic::oneStepPerSegment = oneStep;
  Trace t;
  {
    test::Harness::Options o;
    o.loadRaceScene = true;
    o.seed = 3;
    o.returningPlayer = "Lanes";
    o.track = std::move(track);
    test::Harness h(o);
    h.store().WriteInt("level", level);
    content::Pilot pilot;
    for (int frame = 0; frame < maxFrames && pilot.racesFinished() == 0; ++frame) {
      pilot.Tick(h.engine());
      h.Frames(1);
      GameManager* gm = GameManager::instance.get();
      if (!gm) continue;
      for (const auto& racer : gm->listPlayer) {
        const eng::Vec3 p = racer->node().position();
        t.numbers.insert(t.numbers.end(), {Bits(p.x), Bits(p.y), Bits(p.z)});
      }
      t.roadsGone = 0;
      for (const auto& ref : gm->listRoadMap) {
        RoadController* road = ref.get();
        if (!road) {
          ++t.roadsGone;
          continue;
        }
        if (const auto* loop = road->node().GetComponent<LaneTraffic>()) t.steppedInLoops += loop->carsStepped();
        for (const ListCar& lane : road->cars())
          for (const auto& carRef : lane.listCarPerLand) {
            CarController* car = carRef.get();
            if (!car || !car->node().isLive()) continue;
            const LaneFollower* follower = car->node().GetComponent<LaneFollower>();
            t.numbers.insert(t.numbers.end(), {Bits(follower->distance()), Bits(follower->speed)});
            if (std::abs(follower->speed) < std::abs(car->speed)) ++t.slowedCars;
            // Read now and then only, so that most poses stay put off as
            // they are in play.
            if (frame % 30 == 0) {
              const eng::Vec3 p = car->node().position();
              t.numbers.insert(t.numbers.end(), {Bits(p.x), Bits(p.y), Bits(p.z)});
            }
          }
      }
    }
  }
  LaneTraffic::oneStepPerSegment = true;
  return t;
}

TEST(LaneTrafficStepTest, OneLoopPerSegmentDrivesEveryCarAsItsOwnStepDid) {
  struct Case {
    const char* what;
    content::TrackProvider track;
    int level;
  };
  const Case cases[] = {
      {"the dense traffic of the benchmark", bench::BenchTrack("heavy"), 0},
      {"the river crossing (a raft among the cars)", content::ShippedTrack(), 8},
  };
  // The dense lanes knock runners over; the river level is won within the
  // time, leaving segments behind.
  size_t slowed = 0, gone = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int kFrames = 60 * 60;
    const Trace perCar = Race(c.track, c.level, false, kFrames);
    const Trace perSegment = Race(c.track, c.level, true, kFrames);
    EXPECT_EQ(perCar.steppedInLoops, 0u);
    EXPECT_GT(perSegment.steppedInLoops, 0u);
    EXPECT_EQ(perCar.slowedCars, perSegment.slowedCars);
    EXPECT_EQ(perCar.roadsGone, perSegment.roadsGone);
    ASSERT_EQ(perCar.numbers.size(), perSegment.numbers.size());
    EXPECT_TRUE(perCar.numbers == perSegment.numbers);
    slowed += perSegment.slowedCars;
    gone += perSegment.roadsGone;
  }
  EXPECT_GT(slowed, 0u);
  EXPECT_GT(gone, 0u);
}

}  // namespace
