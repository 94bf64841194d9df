// Frame time: game time (scaled, and clamped after a stall), real time (the
// wall clock's, never clamped), and the fixed-step accumulator that decides
// how many physics steps a frame takes.
#pragma once

#include <cstdint>

namespace eng {

class FrameClock {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kMaxFrame = 0.1;  // no huge game step after a stall

  // Advances by one frame of `realSeconds`; returns the fixed steps to take.
  int Advance(double realSeconds);

  float frameSeconds() const { return static_cast<float>(delta_); }
  float realFrameSeconds() const { return static_cast<float>(unscaledDelta_); }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float gameTimeScale() const { return static_cast<float>(scale_); }
  void SetGameTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  uint64_t frameCount() const { return frames_; }

 private:
  double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0;
  double scale_ = 1, accumulator_ = 0;
  uint64_t frames_ = 0;
};

// The running engine's clock.
float FrameSeconds();
float RealFrameSeconds();
float GameTimeScale();
void SetGameTimeScale(float scale);
// Seconds of real time since start, for what the player times by hand (a flick).
double RealTime();
uint64_t FrameCount();

}  // namespace eng
