// The mini-map bar fills from its start up to the player's marker, so the
// player sees at a glance how much of the race lies behind.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
}

class MiniMapFill : public eng::ComponentT<MiniMapFill> {
 public:
  eng::Ref<eng::Node> start;   // the bar's start mark
  eng::Ref<eng::Node> marker;  // the player's marker

  // After the runners have moved their markers this frame.
  void OnAfterFrame() override;
};
