#include "track/CarController.h"

#include "platform/core/Node.h"
#include "track/LaneFollower.h"

void CarController::SetSpeed(float spd) {
  if (auto* follower = node().GetComponent<LaneFollower>()) follower->speed = spd;
}

eng::Routine CarController::SlowDown() {
  auto* follower = node().GetComponent<LaneFollower>();
  float s = follower ? follower->speed : 0.0f;
  float c = s * 10.0f;
  const bool forwards = c > 0.0f;
  for (;;) {
    // The counter steps by 5 towards 0; a speed whose tenfold is no multiple
    // of 5 steps over 0 instead of onto it, and that ends the slow-down too.
    if (c == 0.0f || (c > 0.0f) != forwards) {
      SetSpeed(0.0f);
      co_return;
    }
    if (c > 0.0f) {
      c -= 5.0f;
      s -= 0.1f;
    } else {
      c += 5.0f;
      s += 0.1f;
    }
    SetSpeed(s);
    co_await eng::WaitSeconds(0.02);
  }
}
