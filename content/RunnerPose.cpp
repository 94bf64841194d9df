#include "content/RunnerPose.h"

#include <cmath>

#include "platform/anim/AnimPlayer.h"

namespace {
// A turn and its mirror share one sine and cosine of the half angle: the
// limbs swing in pairs, and each pair costs one evaluation, not two. Built
// exactly as glm::angleAxis builds it, so the quaternions are the same bits.
struct HalfTurn {
  float c, s;
  explicit HalfTurn(float radians) : c(std::cos(radians * 0.5f)), s(std::sin(radians * 0.5f)) {}
  eng::Quat About(const eng::Vec3& axis) const { return eng::Quat(c, axis * s); }
  eng::Quat AboutMirrored(const eng::Vec3& axis) const { return eng::Quat(c, axis * -s); }
};
const eng::Vec3 kPitchAxis(1, 0, 0), kRollAxis(0, 0, 1);
eng::Quat Pitch(float radians) { return glm::angleAxis(radians, kPitchAxis); }
float Wave(float t) { return std::sin(t * 2.0f * eng::kPi); }
// How far a car's knock throws a runner back along its way: past half a car's
// width and half a runner's, so the one lies beside the other.
constexpr float kKnockBack = 0.7f;
}  // namespace

void RunnerPose::OnBeforeFirstFrame() {
  auto& o = node();
  body_ = o.FindDescendant("Body");
  head_ = o.FindDescendant("Head");
  armL_ = o.FindDescendant("ArmL");
  armR_ = o.FindDescendant("ArmR");
  legL_ = o.FindDescendant("LegL");
  legR_ = o.FindDescendant("LegR");
}

void RunnerPose::OnAfterFrame() {
  auto* animator = node().GetComponent<eng::AnimPlayer>();
  if (!animator) return;
  const std::string& state = animator->StateName();
  const float t = animator->clipProgress();
  const float once = std::fmin(t, 1.0f);
  const float cycle = t - std::floor(t);

  float lift = 0, tilt = 0, spin = 0, armSwing = 0, legSwing = 0, armRaise = 0, back = 0;
  if (state == "Run") {
    legSwing = 0.75f * Wave(cycle);
    armSwing = -0.6f * Wave(cycle);
    lift = 0.05f * std::fabs(Wave(cycle));
    tilt = 0.12f;
  } else if (state == "Jump") {
    lift = 0.6f * std::sin(once * eng::kPi);
    legSwing = 0.9f;
    armRaise = 2.4f;
  } else if (state == "JumpDu") {
    lift = 0.7f * std::sin(once * eng::kPi);
    tilt = -once * 2.0f * eng::kPi;  // a flip
    legSwing = 1.1f;
  } else if (state == "Fall") {
    tilt = -std::fmin(once / 0.35f, 1.0f) * (eng::kPi / 2);
    lift = 0.15f * std::fmin(once / 0.35f, 1.0f);
    armRaise = 1.2f;
    // Knocked back off the car's side: lying at the runner's own feet, the
    // body would sink into the car that stopped there.
    back = -kKnockBack * std::fmin(once / 0.35f, 1.0f);
  } else if (state == "FallWater") {
    lift = -0.9f * std::fmin(once / 0.6f, 1.0f);
    armRaise = 2.8f + 0.3f * Wave(t * 3.0f);
  } else if (state == "Win" || state == "Cheer") {
    lift = 0.35f * std::fabs(Wave(cycle * 0.5f));
    armRaise = 2.6f;
  } else if (state == "WinCl1") {
    spin = cycle * 2.0f * eng::kPi;
    armRaise = 1.6f;
  } else if (state == "WinCl2") {
    armRaise = 2.8f;
    armSwing = 0.5f * Wave(cycle * 2.0f);
  } else if (state == "WinCl3") {
    lift = 0.1f * std::fabs(Wave(cycle * 2.0f));
    spin = 0.5f * Wave(cycle);
    legSwing = 0.4f * Wave(cycle * 2.0f);
    armSwing = 0.8f * Wave(cycle * 2.0f);
  } else if (state == "WinCl4") {
    lift = 0.8f * std::sin(cycle * eng::kPi);
    tilt = cycle * 2.0f * eng::kPi;  // a backflip, again and again
  } else {                           // Idle and the rest: breathing
    lift = 0.02f * Wave(cycle);
  }

  auto& model = node();
  model.SetPositionInParent({0, lift, back});
  model.SetRotationInParent(eng::YawQuat(spin) * Pitch(tilt));
  const HalfTurn leg(legSwing), arm(armSwing), raise(armRaise);
  if (legL_) legL_->SetRotationInParent(leg.About(kPitchAxis));
  if (legR_) legR_->SetRotationInParent(leg.AboutMirrored(kPitchAxis));
  if (armL_) armL_->SetRotationInParent(arm.About(kPitchAxis) * raise.AboutMirrored(kRollAxis));
  if (armR_) armR_->SetRotationInParent(arm.AboutMirrored(kPitchAxis) * raise.About(kRollAxis));
}
