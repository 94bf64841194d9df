/*
 * Waits until the run button is live, then adds up frame time and notes the player's position by
 * tick until raceOver reads true.
 */
#include "race/RaceClock.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "runners/CharMovement.h"

// Rounds to the nearest tick: 0.99 s is 59.4, so 59.
int RaceClock::ticks() const { return static_cast<int>(std::lround(seconds_ * RunTimeline::kTicksPerSecond)); }

void RaceClock::OnFrame() {
  if (finished_ || !player) return;
  const eng::Vec3 at = player->node().position();
  if (!started_) {
    if (!runButton || !runButton->isLive()) {
      // Remembered while waiting, because tick 0 stores this earlier place.
      before_ = at;
      return;
    }
    started_ = true;
    run_.seed = eng::Engine::Get().seed();
    run_.Note(0, before_);
  }
  // The runner that reached its finish this frame got there in the frame before.
  if (raceOver && raceOver()) {
    finished_ = true;
    run_.End(ticks());
    return;
  }
  const float dt = eng::FrameSeconds();
  if (dt <= 0.0f) return;
  seconds_ += dt;
  run_.Note(ticks(), at);
}
