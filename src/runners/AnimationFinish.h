// Attached to a state of the runner's animation controller: logs its exit.
#pragma once

#include "platform/anim/AnimatorController.h"

class AnimationFinish : public eng::StateBehaviour {
 public:
  void OnStateExit(eng::Animator& animator) override;
};
