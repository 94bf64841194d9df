// The pilot's look ahead: where its runner would be if it ran on, where every
// vehicle box will be over the next six seconds (each car moved along its own
// lane at its current speed, so curves, wraps and back-and-forth lanes come
// out right), and the choice between running and standing that keeps clear
// of all of them. The plan is "run for a while, then stand", so the runner
// only ever stops short of a lane or between two, never in one.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng
class CharMovement;

namespace content::plan {

// Prediction grid: time steps of 0.1 s, six seconds ahead; the runner may
// plan to run for up to four and a half of them and then stand. Neighbouring
// lanes leave no room for a runner between their cars, so a whole road of
// four lanes is one dash of about three seconds.
inline constexpr float kStep = 0.1f;
inline constexpr int kSteps = 60;
inline constexpr int kRunSteps = 45;
inline constexpr float kRunnerHalf = 0.18f;  // the runner's box is 0.36 square

// Where the runner would be after k steps of running along its own path,
// with its box's two half edges on the ground and the half extents they span.
struct RunnerWay {
  eng::Vec3 at[kRunSteps + 1];
  float ux[kRunSteps + 1], uz[kRunSteps + 1], vx[kRunSteps + 1], vz[kRunSteps + 1];
  float hx[kRunSteps + 1], hz[kRunSteps + 1];
  float reachMin = 0, reachMax = 0;  // the z the way spans
};
void WayAhead(const CharMovement& me, RunnerWay& way);

// When the pilot first saw each slowed vehicle (its lane stopped for a fall),
// on the pilot's own clock. Kept for one race: the next race's vehicles are
// new objects, which may sit where this race's were.
struct SlowLanes {
  std::unordered_map<const eng::Node*, double> since;
  double clock = 0;
  const void* race = nullptr;  // the race the vehicles belong to

  // Forgets the vehicles of any race but `now`.
  void KeepTo(const void* now) {
    if (race == now) return;
    race = now;
    since.clear();
  }
};

// One hit box of a vehicle over the prediction steps: world centre, its two
// half edges on the ground and the half extents they span.
struct PredictedBox {
  float x[kSteps + 1], z[kSteps + 1], hx[kSteps + 1], hz[kSteps + 1];
  float ux[kSteps + 1], uz[kSteps + 1], vx[kSteps + 1], vz[kSteps + 1];
  float minZ, maxZ;
  float margin;  // room kept around the runner for this box
};

// Every vehicle box that can come near the runner's way, predicted.
class Traffic {
 public:
  // `margin` is the room kept around the runner.
  void Predict(eng::Engine& engine, const RunnerWay& way, float margin, SlowLanes& slow);
  // Being at spot k of the way at step t meets a box.
  bool Meets(const RunnerWay& way, int k, int t) const;

 private:
  // Kept between calls so that the pilot allocates nothing per frame.
  std::vector<PredictedBox> boxes_;
  std::vector<eng::Node*> cars_;          // the cars near the way, this prediction
  std::vector<int> near_[kRunSteps + 1];  // the boxes that can reach each spot at all
};

// Whether to run now: true when some plan that starts with a run keeps clear;
// when none does either way, whichever puts the meeting off longer.
bool ChooseToRun(const RunnerWay& way, const Traffic& traffic);

}  // namespace content::plan
