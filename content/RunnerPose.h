// Poses a runner's (or a bystander's) limbs from its animator's current state
// and normalised time, after the frame's animation update. The model's parts
// are children named Body, Head, ArmL, ArmR, LegL, LegR of the animator's
// object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

class RunnerPose : public eng::ComponentT<RunnerPose> {
 public:
  void OnBeforeFirstFrame() override;
  void OnAfterFrame() override;

 private:
  eng::Ref<eng::Node> body_, head_, armL_, armR_, legL_, legR_;
};
