/*
 * The raft's place is worked out afresh from the total elapsed time, not moved step by step, so
 * uneven frames add no drift to the route.
 */
#include "track/RaftShuttle.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

double RaftShuttle::Period() const {
  const double crossing = speed > 0.0f ? eng::Distance(from, to) / speed : 0.0;
  return 2.0 * (static_cast<double>(wait) + crossing);
}

eng::Vec3 RaftShuttle::PositionAt(double seconds) const {
  const double period = Period();
  // With neither wait nor crossing, fmod would divide by zero and give NaN.
  if (period <= 0.0) return from;
  const double crossing = period * 0.5 - wait;
  // With banks 6 apart, speed 1.5 and wait 2, the period is 12: second 9 leaves t = 1 of 4, a
  // quarter of the way back.
  double t = std::fmod(seconds, period);
  if (t < 0.0) t += period;
  // At the near bank, crossing, at the far bank, crossing back.
  if (t < wait) return from;
  t -= wait;
  if (t < crossing) return glm::mix(from, to, static_cast<float>(t / crossing));
  t -= crossing;
  if (t < wait) return to;
  t -= wait;
  return glm::mix(to, from, static_cast<float>(t / crossing));
}

void RaftShuttle::OnBeforeFirstFrame() {
  elapsed_ = 0.0;
  node().SetPositionInParent(from);
}

void RaftShuttle::OnFrame() {
  elapsed_ += eng::FrameSeconds();
  node().SetPositionInParent(PositionAt(elapsed_));
}
