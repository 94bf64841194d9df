/*
 * Bounces a spectator above the resting height taken before its first frame, and returns it there
 * when the cheer ends.
 */
#include "track/Bystander.h"

#include <cmath>

#include "platform/anim/AnimPlayer.h"
#include "platform/core/Node.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

void Bystander::OnBeforeFirstFrame() { baseY_ = node().positionInParent().y; }

void Bystander::OnFrame() {
  const eng::AnimPlayer* animator = node().GetComponent<eng::AnimPlayer>();
  const bool cheering = animator && animator->StateName() == "Cheer";
  eng::Vec3 p = node().positionInParent();
  if (!cheering) {
    cheering_ = 0.0;
    if (p.y != baseY_) node().SetPositionInParent({p.x, baseY_, p.z});
    return;
  }
  cheering_ += eng::FrameSeconds();
  // The absolute sine touches zero every half turn, so 2 hops per second land every 0.5 s.
  const double phase = cheering_ * hopsPerSecond * eng::kPi;
  p.y = baseY_ + hopHeight * static_cast<float>(std::abs(std::sin(phase)));
  node().SetPositionInParent(p);
}
