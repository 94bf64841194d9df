// Keeps the leader's cone over the runner's head, wherever the pose puts the
// head: above a runner lying on the road, not floating where it stood.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
}

class CrownOnHead : public eng::ComponentT<CrownOnHead> {
 public:
  eng::Ref<eng::Node> head;
  float above = 0.4f;  // from the head's centre to the cone's

  // After the pose of the frame (a later execution order than the pose).
  void OnAfterFrame() override;
};
