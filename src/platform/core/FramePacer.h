// Keeps a loop to a target frame rate when nothing else paces it (no vsync,
// a virtual display). Pure arithmetic over the times it is given, so the
// window sleeps what it says and a test can feed it any clock.
#pragma once

namespace eng {

class FramePacer {
 public:
  // The frame ended at `now` (seconds); returns how long to sleep before the
  // next one starts. Behind by more than a frame, it starts counting afresh
  // instead of rushing to catch up; a clock that jumps ahead is met the same way.
  double Wait(double now, int framesPerSecond);

 private:
  double deadline_ = 0;
  bool started_ = false;
};

}  // namespace eng
