// Poses a runner's (or a bystander's) limbs from its animator's current state
// and normalised time, after the frame's animation update. The model's parts
// are children named Body, Head, ArmL, ArmR, LegL, LegR of the animator's
// object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class RunnerPose : public eng::ComponentT<RunnerPose> {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  eng::Ref<eng::GameObject> body_, head_, armL_, armR_, legL_, legR_;
};
