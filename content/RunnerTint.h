// A runner is known by one colour: the one its shirt shows now. Its rim, its
// mini-map marker and its leaderboard row all take it from here, so a bot in
// the look it drew still matches its marker and its row, and a player who
// buys another colour finds the marker in it too.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Visual.h"
#include "platform/ui/Graphic.h"

namespace eng {
class Node;
}

namespace content {

// The colour `runner` (an object whose figure is its child "Model") is known
// by, in the renderer's linear values; white without a figure.
eng::Vec4 RunnerColour(const eng::Node& runner);
// The same colour as the screens draw it (sRGB), opaque.
eng::Color ScreenColour(const eng::Vec4& linear);

// On a runner: keeps the rim of its figure and its mini-map marker in its
// colour whenever its look changes (a bot's draw, the shop's re-roll).
class RunnerTint : public eng::ComponentT<RunnerTint> {
 public:
  void OnAfterFrame() override;

 private:
  void Paint(const eng::Vec4& colour);
  eng::Vec4 painted_{-1.0f};
  // The figure's own shapes, which carry the rim (the cosmetics carry none).
  std::vector<eng::Ref<eng::Visual>> rimmed_;
  bool collected_ = false;
};

}  // namespace content
