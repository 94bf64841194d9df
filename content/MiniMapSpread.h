// At the start every runner stands at the same spot, and in a bunch their
// markers would sit on one another on the mini-map bar. After the runners
// have moved their markers, this slides the ones that would be covered
// sideways, just clear of the others, so each stays in sight. The player's
// marker is never moved: it stays exactly where the player is; a bot's moves
// back to its own place as soon as it is in the clear.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
}

class MiniMapSpread : public eng::ComponentT<MiniMapSpread> {
 public:
  std::vector<eng::Ref<eng::Node>> markers;  // the player's first: it keeps its place
  float gap = 6.0f;                          // canvas units kept between two markers

  void OnAfterFrame() override;

 private:
  // Per marker: where its runner put it, and where it was slid to, so a frame
  // in which the runner did not move it slides it from its own place again.
  struct Slid {
    float own = 0.0f;
    float shown = 0.0f;
    bool known = false;
  };
  std::vector<Slid> slid_;
  // Kept from frame to frame so that sliding the markers allocates nothing.
  struct Box {
    float lo, hi, bottom, top;
  };
  std::vector<Box> placed_;
  std::vector<float> spots_;
};
