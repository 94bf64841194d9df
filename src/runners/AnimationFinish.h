// Attached to a state of the runner's animation controller: logs its exit.
#pragma once

#include "platform/anim/AnimGraph.h"

class AnimationFinish : public eng::StateHook {
 public:
  void OnStateLeft(eng::AnimPlayer& animator) override;
};
