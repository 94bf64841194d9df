#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

int FrameClock::Advance(double realSeconds) {
  // Real time is what the player waits through (a video's countdown, an
  // overlay, real-second waits): it follows the wall clock at any frame rate.
  // Game time takes at most kMaxFrame a frame, so a stall never throws the
  // race a huge physics step.
  unscaledDelta_ = std::max(realSeconds, 0.0);
  delta_ = std::min(unscaledDelta_, kMaxFrame) * scale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frames_;
  if (scale_ <= 0) return 0;
  accumulator_ += delta_;
  int steps = 0;
  // The small tolerance keeps 1/60 s frames from drifting a step late.
  while (accumulator_ + 1e-9 >= kFixedStep) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  return steps;
}

float FrameSeconds() { return Engine::Get().clock.frameSeconds(); }
float RealFrameSeconds() { return Engine::Get().clock.realFrameSeconds(); }
float GameTimeScale() { return Engine::Get().clock.gameTimeScale(); }
void SetGameTimeScale(float scale) { Engine::Get().clock.SetGameTimeScale(scale); }
double RealTime() { return Engine::Get().clock.unscaledTime(); }
uint64_t FrameCount() { return Engine::Get().clock.frameCount(); }

}  // namespace eng
