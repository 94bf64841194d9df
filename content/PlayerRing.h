// The mark that tells the player which runner is theirs: a ring on the ground
// round the runner's feet, in the runner's own colour, there at all times
// (the yellow cone marks the leader, whoever that is). It lies under the
// body wherever the body is (knocked flat, in the air, on a raft) and on
// whatever the body stands over, never sunk into it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/SightKeeper.h"

class CharMovement;

namespace content {

class RingUnderBody : public eng::ComponentT<RingUnderBody> {
 public:
  eng::Ref<eng::Node> body;           // the figure's torso
  eng::Ref<eng::SightKeeper> ground;  // whose probe finds the ground under it
  float lift = 0.03f;

  void OnAfterFrame() override;

 private:
  // The runner's mover, looked up once: whether it rides a raft.
  eng::Ref<CharMovement> rider_;
  bool riderLooked_ = false;
};

// A ring of `colour` under `runner`, moving with it.
eng::Node& AddPlayerRing(eng::Node& runner, eng::Vec4 colour);

}  // namespace content
