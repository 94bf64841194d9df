// Steps every vehicle of one segment in a single loop: the segment's cars
// take no per-frame step of their own in the engine's list, and this one
// component advances each of them as its own step would have.
//
// It is added right after the segment has made its cars, so it comes next
// to them in the frame's order (the same priority, the next place in
// creation order) and nothing steps between the first car and this loop:
// everything else sees the cars stepped or not exactly as before. The
// cars are stepped in the order they were made, which is the order the
// engine stepped them in. Two cases would differ, and the game has neither:
// a car switched on again after its start by a step earlier in the same
// frame is driven by the loop at once, where the engine would have waited
// a frame; a car moved out of its segment is no longer driven once the
// segment is gone. Neither this loop nor the cars' followers have an
// execution order of their own; one set for either needs the other too.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "track/LaneFollower.h"

class LaneTraffic : public eng::ComponentT<LaneTraffic, LaneDriver> {
 public:
  // Whether segments step their cars here: tests switch it off to show
  // that nothing changes.
  static inline bool oneStepPerSegment = true;

  void OnFrame() override;

  // A car joins while it is started and live (the engine would step it),
  // in the order of its place among the segment's cars.
  void Join(LaneFollower& car) override;
  void Leave(const LaneFollower& car) override;

  size_t carsStepped() const { return cars_.size(); }

 private:
  std::vector<LaneFollower*> cars_;  // by creation order
  // One per run of cars on one lane under one parent, in the loop's order:
  // whether that lane shares the cars' frame is asked once per run.
  std::vector<SharedFrame> runs_;
};
