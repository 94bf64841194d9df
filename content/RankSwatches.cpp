/*
 * After each frame, repaints the live leaderboard dots whose colour differs from that of the racer
 * at their row's place.
 */
#include "content/RankSwatches.h"

#include <memory>

#include "content/RunnerTint.h"
#include "platform/core/Node.h"
#include "race/RaceBoard.h"
#include "runners/CharMovement.h"

namespace content {

void RankSwatches::OnAfterFrame() {
  if (!board) return;
  // The rows name the racers in the order the standings sorted them.
  const auto& racers = board->listTmp;
  // Five dots and three racers leave dots 3 and 4 untouched.
  for (size_t k = 0; k < swatches.size() && k < racers.size(); ++k) {
    eng::Image* swatch = swatches[k].get();
    if (!swatch || !racers[k] || !swatch->node().isLive() || !swatch->sprite) continue;
    const eng::Color colour = ScreenColour(RunnerColour(racers[k]->node()));
    if (swatch->sprite->color == colour) continue;
    // A copy is recoloured, since any other holder of the shared sprite would change with it.
    auto sprite = std::make_shared<eng::Sprite>(*swatch->sprite);
    sprite->color = colour;
    swatch->sprite = std::move(sprite);
  }
}

}  // namespace content
