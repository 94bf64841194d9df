// The frame limiter on a clock of our own: frames keep to the goal however
// long each one works (up to a frame), a stall starts the count afresh
// instead of rushing, and no goal means 60.
#include <gtest/gtest.h>

#include "platform/core/FramePacer.h"

namespace {

// Frames that each work `work` seconds, sleeping what the pacer says:
// returns the clock after `frames` frames.
double Play(eng::FramePacer& pacer, int frames, double work, int fps, double start = 0) {
  double now = start;
  for (int i = 0; i < frames; ++i) {
    now += work;
    now += pacer.Wait(now, fps);
  }
  return now;
}

TEST(FramePacerTest, FramesKeepToTheGoalWhateverTheyCost) {
  const struct {
    int fps;
    double work;
  } cases[] = {{60, 0.0}, {60, 0.002}, {60, 0.016}, {30, 0.01}, {0, 0.004}};
  for (const auto& c : cases) {
    eng::FramePacer pacer;
    const double goal = c.fps > 0 ? c.fps : 60;
    const double took = Play(pacer, 121, c.work, c.fps, 5.0) - 5.0;
    // The first frame sets the count going; the next 120 take 120 periods.
    EXPECT_NEAR(took, c.work + 120 / goal, 1e-9) << c.fps << " fps, " << c.work << " s of work";
  }
}

TEST(FramePacerTest, ALateFrameIsCaughtUpButAStallStartsAfresh) {
  eng::FramePacer pacer;
  const double period = 1.0 / 60;
  EXPECT_EQ(pacer.Wait(1.0, 60), 0.0);
  EXPECT_NEAR(pacer.Wait(1.0 + 0.25 * period, 60), 0.75 * period, 1e-12);
  // Half a frame late: the next frame starts at once and keeps the beat.
  EXPECT_EQ(pacer.Wait(1.0 + 2.5 * period, 60), 0.0);
  EXPECT_NEAR(pacer.Wait(1.0 + 2.6 * period, 60), 0.4 * period, 1e-12);
  // Ten frames late: no run of unslept frames to catch up, the beat restarts.
  const double stalled = 1.0 + 13 * period;
  EXPECT_EQ(pacer.Wait(stalled, 60), 0.0);
  EXPECT_NEAR(pacer.Wait(stalled + 0.1 * period, 60), 0.9 * period, 1e-12);
  // A clock that steps back never makes the loop sleep for long.
  EXPECT_EQ(pacer.Wait(0.5, 60), 0.0);
  EXPECT_NEAR(pacer.Wait(0.5, 60), period, 1e-12);
}

}  // namespace
