/*
 * Moves a deadline on by one period per frame and returns the time left until it, so small
 * oversleeps do not add up.
 */
#include "platform/core/FramePacer.h"

namespace eng {

double FramePacer::Wait(double now, int framesPerSecond) {
  const double period = 1.0 / (framesPerSecond > 0 ? framesPerSecond : 60);
  deadline_ += period;
  if (!started_ || deadline_ < now - period || deadline_ > now + period) deadline_ = now;
  started_ = true;
  return deadline_ > now ? deadline_ - now : 0.0;
}

}  // namespace eng
