// The mark that tells the player which runner is theirs: a ring on the ground
// round the runner's feet, in the runner's own colour, there at all times
// (the yellow cone marks the leader, whoever that is).
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Node.h"

namespace content {

// A ring of `colour` under `runner`, moving with it.
eng::Node& AddPlayerRing(eng::Node& runner, eng::Vec4 colour);

}  // namespace content
