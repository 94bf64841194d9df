#include "track/LaneTraffic.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "track/LaneFollower.h"

namespace {

bool MadeBefore(const LaneFollower* a, const LaneFollower* b) { return a->sequence() < b->sequence(); }

}  // namespace

void LaneTraffic::Join(LaneFollower& car) {
  auto at = std::lower_bound(cars_.begin(), cars_.end(), &car, MadeBefore);
  if (at == cars_.end() || *at != &car) cars_.insert(at, &car);
}

void LaneTraffic::Leave(const LaneFollower& car) {
  auto at = std::lower_bound(cars_.begin(), cars_.end(), &car, MadeBefore);
  if (at != cars_.end() && *at == &car) cars_.erase(at);
}

void LaneTraffic::OnFrame() {
  const float seconds = eng::FrameSeconds();
  // The cars of a lane come one after another: the lane's look-up and its
  // frame check are made once for them all, and each car then only drives.
  const eng::Ref<eng::PathHolder>* runLane = nullptr;
  const eng::Node* runParent = nullptr;
  bool runInFrame = false;
  size_t run = 0;
  for (LaneFollower* car : cars_) {
    // A car destroyed earlier in this frame is skipped, as the engine skips it.
    if (car->destroyed()) continue;
    const eng::Node* parent = car->node().parent();
    if (!runLane || !car->lanePath.SameAs(*runLane) || parent != runParent) {
      runLane = &car->lanePath;
      runParent = parent;
      if (run == runs_.size()) runs_.emplace_back();
      const eng::PathHolder* path = car->lanePath.get();
      runInFrame = LaneFollower::deferPoses && path && runs_[run].Holds(path->owner(), parent);
      ++run;
    }
    if (runInFrame)
      car->StepInFrame(seconds);
    else
      car->Step(seconds);
  }
}
