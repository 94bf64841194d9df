// Carries a raft across a river and back: it waits at one bank, crosses at
// a steady speed, waits at the other bank and comes back, for as long as the
// segment lives. The runner rides on this object (the "Raft" body's parent),
// and the waits give runners, and bots stepping off near the "bo" point,
// time to get on and off.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RaftShuttle : public eng::ComponentT<RaftShuttle> {
 public:
  eng::Vec3 from{0.0f};  // local position at the near bank
  eng::Vec3 to{0.0f};    // local position at the far bank
  float speed = 1.5f;    // units per second while crossing
  float wait = 2.0f;     // seconds at each bank

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  // The local position `seconds` after the shuttle started at `from`.
  eng::Vec3 PositionAt(double seconds) const;
  // One round trip: two waits and two crossings.
  double Period() const;

 private:
  double elapsed_ = 0.0;
};
