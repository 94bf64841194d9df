// A footstep's puff of dust: copied under a runner's model at each step (the
// run clip's events), it leaves a few soft particles that swell and fade out,
// and is gone itself a moment later.
#pragma once

#include "platform/core/Component.h"

namespace content {

class DustPuff : public eng::ComponentT<DustPuff> {
 public:
  void OnBeforeFirstFrame() override;
};

}  // namespace content
