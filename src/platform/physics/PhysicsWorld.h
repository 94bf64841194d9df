// The physics step: every fixed step it finds the overlapping pairs of live
// colliders and delivers
//   - OnTriggerEnter once when a collider starts to overlap a trigger volume,
//   - OnCollisionEnter / OnCollisionStay (every step) / OnCollisionExit for
//     two solid colliders,
// when at least one side has a Rigidbody; trigger against trigger and pairs
// without a body give nothing. Each side hears of it with the other side's
// collider: the components of the collider's own object, and of the body's
// object when the body sits on an ancestor. A pair whose collider is switched
// off or whose object is deactivated gets OnCollisionExit at the next step.
//
// Broadphase: colliders sorted along z (the track's axis), so a step costs in
// proportion to the colliders and their real overlaps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace eng {

class Collider;

class PhysicsWorld : public System {
 public:
  void FixedStep() override;
  void BeforeSceneSwap() override;

  void Add(Collider& c);
  void Remove(Collider& c);
  size_t colliderCount() const;
  size_t contactCount() const;

  // True when the two boxes overlap in world space now.
  static bool Overlap(const Collider& a, const Collider& b);

 private:
  struct Impl;
  struct ImplDeleter {
    void operator()(Impl*) const;
  };
  std::unique_ptr<Impl, ImplDeleter> impl_;
  Impl& impl();
};

}  // namespace eng
