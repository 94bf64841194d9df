#include "track/Bystander.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

void Bystander::Start() { baseY_ = gameObject().localPosition().y; }

void Bystander::Update() {
  const eng::Animator* animator = gameObject().GetComponent<eng::Animator>();
  const bool cheering = animator && animator->CurrentStateName() == "Cheer";
  eng::Vec3 p = gameObject().localPosition();
  if (!cheering) {
    cheering_ = 0.0;
    if (p.y != baseY_) gameObject().SetLocalPosition({p.x, baseY_, p.z});
    return;
  }
  cheering_ += eng::DeltaTime();
  const double phase = cheering_ * hopsPerSecond * eng::kPi;
  p.y = baseY_ + hopHeight * static_cast<float>(std::abs(std::sin(phase)));
  gameObject().SetLocalPosition(p);
}
