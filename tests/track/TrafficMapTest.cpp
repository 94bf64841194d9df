// The traffic map lets the bots and the physics step leave out cars, and may
// leave out only those that could not have mattered: the same race run with
// the bots weighing every car, the physics placing every box and every car
// posed on its lane each frame gives the same racers, frame for frame. Along the way every car is found where its
// stretch says, and each bot's question gets the answer of the full scan.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchTracks.h"
#include "content/Pilot.h"
#include "content/TrackLibrary.h"
#include "content/TrackScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/GameManager.h"
#include "runners/AIController.h"
#include "runners/CharMovement.h"
#include "track/TrackFixture.h"
#include "track/LaneFollower.h"
#include "track/TrafficMap.h"

namespace {

struct Frame {
  std::vector<float> numbers;  // each racer's position, state and steering
  bool operator==(const Frame& other) const {
    return numbers.size() == other.numbers.size() &&
           std::memcmp(numbers.data(), other.numbers.data(), numbers.size() * sizeof(float)) == 0;
  }
};

struct RaceTrace {
  std::vector<Frame> frames;
  size_t farBoxes = 0;       // boxes the physics left alone, summed over the steps
  size_t boundedCars = 0;    // the most cars the map held on lanes at once
  size_t carsMisplaced = 0;  // cars the map would not offer at their own z
  size_t answersDiffering = 0;
  size_t posesPutOff = 0;  // cars whose pose nobody had read by a frame's end, summed
};

bool CarNearByScan(eng::Engine& engine, const CharMovement& bot) {
  for (eng::Node* car : engine.AllTagged("Car"))
    if (eng::Distance(bot.node().position(), car->position()) <= AIController::kCarStop) return true;
  return false;
}

RaceTrace Race(content::TrackProvider track, int level, bool useMap, int maxFrames) {
  AIController::scanEveryCar = !useMap;
  TrafficMap::promiseReach = useMap;
  LaneFollower::deferPoses = useMap;
  RaceTrace run;
  tracktest::PilotRace(std::move(track), level, 5, "Map", maxFrames, [&](eng::Engine& engine, GameManager& gm, int) {
    Frame f;
    for (const auto& racer : gm.listPlayer) {
      const eng::Vec3 p = racer->node().position();
      f.numbers.insert(f.numbers.end(),
                       {p.x, p.y, p.z, static_cast<float>(racer->charState), racer->isActiveAI ? 1.0f : 0.0f});
    }
    run.frames.push_back(std::move(f));
    if (auto* physics = engine.FindSystem<eng::PhysicsWorld>()) run.farBoxes += physics->farCount();
    // Counted before the checks below read every car.
    for (eng::Node* car : engine.AllTagged("Car")) {
      const eng::Node* root = car->GetComponent<LaneFollower>() ? car : car->parent();
      if (root && root->deferredPlacer()) ++run.posesPutOff;
    }
    if (!useMap) return;
    TrafficMap& map = TrafficMap::Of(engine);
    map.Refresh();
    run.boundedCars = std::max(run.boundedCars, map.boundedCount());
    for (eng::Node* car : engine.AllTagged("Car")) {
      const bool offered = map.AnyNear(car->position().z, 0.0f, [car](eng::Node& n) { return &n == car; });
      if (!offered) ++run.carsMisplaced;
    }
    for (const auto& bot : gm.listBot) {
      const bool byMap = map.AnyNear(bot->node().position().z, AIController::kCarStop, [&](eng::Node& car) {
        return eng::Distance(bot->node().position(), car.position()) <= AIController::kCarStop;
      });
      if (byMap != CarNearByScan(engine, *bot)) ++run.answersDiffering;
    }
  });
  AIController::scanEveryCar = false;
  TrafficMap::promiseReach = true;
  LaneFollower::deferPoses = true;
  return run;
}

int LongestShippedLevel() {
  const auto& levels = content::TrackLibrary::Shared().levels;
  size_t best = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].listRoad.size() > levels[best].listRoad.size()) best = i;
  return static_cast<int>(best);
}

struct Case {
  const char* what;
  content::TrackProvider track;
  int level;
};

TEST(TrafficMapTest, RacesAsIfEveryCarWereWeighed) {
  const Case cases[] = {
      {"the dense traffic of the benchmark", bench::BenchTrack("heavy"), 0},
      {"the longest shipped level", content::ShippedTrack(), LongestShippedLevel()},
      {"the river crossing (a raft among the cars)", content::ShippedTrack(), 8},
      // Cars keep joining the traffic all along a long track, and the map
      // keeps what it knew of the lanes and cars already there.
      {"the longest level four times over", bench::LongestLevelFourTimes(), bench::LongestLevel()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int kFrames = 60 * 75;
    const RaceTrace scanned = Race(c.track, c.level, false, kFrames);
    const RaceTrace mapped = Race(c.track, c.level, true, kFrames);
    EXPECT_EQ(scanned.farBoxes, 0u);
    EXPECT_EQ(scanned.posesPutOff, 0u);
    EXPECT_GT(mapped.posesPutOff, 0u);
    // The map did leave things out, or this would prove nothing.
    EXPECT_GT(mapped.farBoxes, 0u);
    EXPECT_GT(mapped.boundedCars, 0u);
    EXPECT_EQ(mapped.carsMisplaced, 0u);
    EXPECT_EQ(mapped.answersDiffering, 0u);
    ASSERT_EQ(scanned.frames.size(), mapped.frames.size());
    for (size_t i = 0; i < scanned.frames.size(); ++i)
      ASSERT_TRUE(scanned.frames[i] == mapped.frames[i]) << "the racers part at frame " << i;
  }
}

}  // namespace
