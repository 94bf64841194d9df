// The physics step: every fixed step it finds the overlapping pairs of live
// colliders and delivers
//   - OnVolumeEntered once when a collider starts to overlap a trigger volume,
//   - OnContactBegin on the first step two solid colliders touch,
//     OnContactStep on every following step while they touch, and
//     OnContactEnd on the first step they no longer do,
// when at least one side has a PhysicsBody; trigger against trigger, pairs
// without a body and two colliders of the same body give nothing. Each side
// hears of it with the other side's collider: the components of the
// collider's own object, and of the body's object when the body sits on an
// ancestor. A pair whose collider is switched off or whose object is
// deactivated or destroyed gets OnContactEnd at the next step, heard by the
// components still active.
//
// A step first settles every event, then delivers them: ends first, then
// starts and steps, each in the order of the pair's collider sequences. So
// something hopping from one platform onto the next in a step leaves the first
// before it lands on the second, and what the callbacks change (colliders off,
// objects moved, reparented, destroyed) is seen by the next step, not this one.
//
// A collider without a body that promises to keep to a stretch of z
// (HitBox::Promise) takes no part in a step whose bodies all lie outside
// that stretch: it cannot touch them, so it is neither placed nor looked at.
// The promised colliders are kept sorted by their stretches, so a step finds
// those near a body without walking the others.
//
// Broadphase: the other colliders sorted along z (the track's axis) by
// insertion sort on last step's order, merged with the few promised ones
// near a body, swept against the colliders that have a body, so a step
// costs in proportion to the colliders near the bodies and their overlaps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace eng {

class HitBox;
class PhysicsBody;

class PhysicsWorld : public System {
 public:
  void FixedStep() override;
  // Contacts of the outgoing scene are dropped without end events; contacts
  // between objects kept across the load go on.
  void BeforeSceneSwap() override;

  // Called by the components as they go live and dead.
  void Add(HitBox& c);
  void Remove(HitBox& c);
  void AddBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);

  size_t colliderCount() const;
  // Pairs touching as of the last step, solid contacts and trigger occupancy.
  size_t contactCount() const;

  // True when the two boxes overlap in world space now.
  static bool Overlap(const HitBox& a, const HitBox& b);

  // Runs at the start of every step, before a collider is read: where the
  // promises of HitBox::Promise are brought up to date.
  std::function<void()> beforeStep;
  // Colliders whose promised stretch met no body in the last step, so that
  // their bounds were left as they were.
  size_t farCount() const;

 private:
  struct Impl;
  struct ImplDeleter {
    void operator()(Impl*) const;
  };
  std::unique_ptr<Impl, ImplDeleter> impl_;
  Impl& impl();
};

}  // namespace eng
