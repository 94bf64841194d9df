#include "content/PlayerRing.h"

#include <algorithm>
#include <cmath>

#include "content/Shapes.h"
#include "platform/core/Engine.h"
#include "runners/CharMovement.h"

namespace content {

eng::Node& AddPlayerRing(eng::Node& runner, eng::Vec4 colour) {
  auto& ring = eng::NewObject("PlayerRing", &runner);
  // Just above the ground and a little wider than a runner, so that a bot
  // running beside the player does not hide all of it.
  ring.SetPositionInParent({0, 0.03f, 0});
  constexpr int kPieces = 16;
  constexpr float kRadius = 0.42f;
  const float piece = 2.0f * kRadius * std::tan(eng::kPi / kPieces) * 1.08f;
  for (int i = 0; i < kPieces; ++i) {
    const float a = 2.0f * eng::kPi * static_cast<float>(i) / kPieces;
    auto& part = AddShape(ring, eng::Shape::Box, {kRadius * std::sin(a), 0, kRadius * std::cos(a)},
                          {piece, 0.02f, 0.07f}, colour);
    part.rotation = eng::YawQuat(a);  // its long side along the circle
    part.unlit = true;                // bright on dark asphalt and in the shadow of a bus alike
  }
  if (eng::Node* body = runner.FindDescendant("Body")) ring.AddComponent<RingUnderBody>().body = body;
  return ring;
}

void RingUnderBody::OnAfterFrame() {
  const eng::Node* torso = body.get();
  if (!torso) return;
  const eng::Vec3 at = torso->position();
  // Without a probe, the runner's own height: where its route runs.
  const eng::Node& runner = *node().parent();
  float floor = ground ? ground->groundHeight() : runner.position().y;
  // A raft is no ground the probe knows (it moves): the ring would lie on
  // the water under the logs. On board, the raft's deck is where the runner
  // stands.
  if (!riderLooked_) {
    rider_ = runner.GetComponent<CharMovement>();
    riderLooked_ = true;
  }
  if (const CharMovement* rider = rider_.get(); rider && rider->inRaft) floor = std::max(floor, runner.position().y);
  node().SetPosition({at.x, floor + lift, at.z});
}

}  // namespace content
