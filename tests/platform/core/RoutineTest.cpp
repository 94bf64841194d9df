// Waiting routines and delayed calls by name.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/Harness.h"

namespace {

// Counts what its routines and its named call do, so the tests can read off the frame in which
// each one ran. The fixture makes one on a new object, and the harness then steps frames of 1/60
// s.
class Waiter : public eng::ComponentT<Waiter> {
 public:
  // Stays -1 until a wait has ended, so -1 in a check means still waiting.
  int resumedAtFrame = -1;
  int ticks = 0;
  int called = 0;

  eng::Routine WaitGame(double s) {
    co_await eng::WaitSeconds(s);
    resumedAtFrame = static_cast<int>(eng::FrameCount());
  }
  eng::Routine WaitReal(double s) {
    co_await eng::WaitRealSeconds(s);
    resumedAtFrame = static_cast<int>(eng::FrameCount());
  }
  eng::Routine Tick() {
    // Has no end of its own: it runs until it is stopped or its owner goes. Counting before the
    // wait makes the start itself a tick.
    for (;;) {
      ++ticks;
      co_await eng::NextFrame();
    }
  }
  void Ping() { ++called; }
  // CallLater finds operations by the names entered here; "Pong" is not among them.
  static void RegisterOperations(eng::OperationTable<Waiter>& ops) { ops.Add("Ping", &Waiter::Ping); }
};

class RoutineTest : public ::testing::Test {
 protected:
  test::Harness h;
  Waiter& MakeWaiter() { return eng::NewObject("w").AddComponent<Waiter>(); }
};

TEST_F(RoutineTest, GameWaitResumesInTheFirstFrameAtOrPastItsTime) {
  auto& w = MakeWaiter();
  h.Frames(1);  // frame 1
  w.StartRoutine(w.WaitGame(2.0));
  // Started at frame 1, two seconds are 120 frames: frame 120 is one short, frame 121 resumes it.
  h.Frames(119);
  EXPECT_EQ(w.resumedAtFrame, -1);
  h.Frames(1);
  EXPECT_EQ(w.resumedAtFrame, 121);
}

TEST_F(RoutineTest, GameWaitStandsStillAtTimeScaleZeroWhileARealWaitDoesNot) {
  auto& game = MakeWaiter();
  auto& real = MakeWaiter();
  game.StartRoutine(game.WaitGame(1.0));
  real.StartRoutine(real.WaitReal(1.0));
  eng::SetGameTimeScale(0);
  h.Frames(120);
  EXPECT_EQ(game.resumedAtFrame, -1);
  EXPECT_EQ(real.resumedAtFrame, 60);
  eng::SetGameTimeScale(1);
  h.Frames(60);
  // None of the 120 frozen frames counted towards the wait, so its 60 frames run from 121 to 180.
  EXPECT_EQ(game.resumedAtFrame, 180);
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOwnersOthersRunning) {
  auto& w = MakeWaiter();
  auto first = w.StartRoutine(w.Tick());
  w.StartRoutine(w.Tick());
  // Both routines ran up to their first wait inside StartRoutine, before any frame.
  EXPECT_EQ(w.ticks, 2);
  h.Frames(1);
  EXPECT_EQ(w.ticks, 4);
  w.StopRoutine(first);
  h.Frames(3);
  // Only the second routine still ticks: 4 + 3 frames = 7.
  EXPECT_EQ(w.ticks, 7);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
  auto& a = MakeWaiter();
  auto& b = MakeWaiter();
  a.StartRoutine(a.Tick());
  b.StartRoutine(b.Tick());
  h.Frames(1);
  a.node().SetOn(false);
  eng::Destroy(b.node());
  h.Frames(5);
  // One tick at the start and one in frame 1, none after.
  EXPECT_EQ(a.ticks, 2);
  EXPECT_EQ(h.engine().routineCount(), 0u);
  // Switching the owner on again does not bring its routines back.
  a.node().SetOn(true);
  h.Frames(5);
  EXPECT_EQ(a.ticks, 2);
}

TEST_F(RoutineTest, DelayedCallByNameRunsOnceAndAnUnknownNameLogsOneLine) {
  auto& w = MakeWaiter();
  w.CallLater("Ping", 1.0);
  w.CallLater("Pong", 0.5);
  // One second is 60 frames, so after 59 the call is still pending.
  h.Frames(59);
  EXPECT_EQ(w.called, 0);
  h.Frames(1);
  EXPECT_EQ(w.called, 1);
  h.Frames(60);
  EXPECT_EQ(w.called, 1);
  ASSERT_EQ(h.LogLines().size(), 1u);
  EXPECT_NE(h.LogLines()[0].find("Pong"), std::string::npos);
  EXPECT_NE(h.LogLines()[0].find("Waiter"), std::string::npos);
}

TEST_F(RoutineTest, DelayedCallsEndWithTheirOwner) {
  auto& w = MakeWaiter();
  w.CallLater("Ping", 0.1);
  eng::Destroy(w.node());
  // Well past the 6 frames the delay needs.
  h.Frames(30);
  EXPECT_TRUE(h.LogLines().empty());
}

TEST(FrameClockTest, FixedStepsFollowGameTimeAndStopWhileFrozen) {
  eng::FrameClock clock;
  int steps = 0;
  for (int i = 0; i < 60; ++i) steps += clock.Advance(1.0 / 60.0);
  // One second of game time in steps of 0.02 s.
  EXPECT_EQ(steps, 50);
  clock.SetGameTimeScale(0);
  EXPECT_EQ(clock.Advance(1.0 / 60.0), 0);
  EXPECT_EQ(clock.frameSeconds(), 0.0f);
  EXPECT_GT(clock.realFrameSeconds(), 0.0f);
  clock.SetGameTimeScale(1);
  const double realBefore = clock.unscaledTime(), gameBefore = clock.time();
  clock.Advance(5.0);  // a stall: game time takes one capped step, real time all of it
  EXPECT_FLOAT_EQ(clock.frameSeconds(), 0.1f);
  EXPECT_FLOAT_EQ(clock.realFrameSeconds(), 5.0f);
  EXPECT_DOUBLE_EQ(clock.unscaledTime() - realBefore, 5.0);
  EXPECT_NEAR(clock.time() - gameBefore, 0.1, 1e-12);
}

}  // namespace
