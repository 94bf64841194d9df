// The raft's carrier: a wait at each bank, a steady crossing between them.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "track/RaftShuttle.h"

namespace {

TEST(RaftShuttleTest, TheRaftWaitsAtEachBankAndCrossesAtItsSpeed) {
  test::Harness h;
  auto& bank = eng::NewObject("River");
  bank.SetPosition({0, 0, 10});
  auto& carrier = eng::NewObject("Carrier", &bank);
  auto& shuttle = carrier.AddComponent<RaftShuttle>();
  shuttle.from = {0, 0, -1};
  shuttle.to = {0, 0, 5};
  shuttle.speed = 1.5f;  // 4 s across
  shuttle.wait = 2.0f;
  struct Stop {
    double at;
    float z;
  };
  // Seconds since the first frame, and where the raft is then (local z).
  const Stop stops[] = {{1.0, -1}, {4.0, 2}, {6.5, 5}, {7.5, 5}, {10.0, 2}, {13.0, -1}, {16.0, 2}};
  h.Frames(1);
  double now = 1.0 / 60.0;
  for (const Stop& s : stops) {
    h.Seconds(s.at - now);
    now = s.at;
    EXPECT_NEAR(carrier.positionInParent().z, s.z, 0.03f) << "at " << s.at << " s";
    EXPECT_NEAR(carrier.position().z, 10.0f + s.z, 0.03f);
  }
  EXPECT_DOUBLE_EQ(shuttle.Period(), 12.0);
}

}  // namespace
