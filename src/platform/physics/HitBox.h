// A box collider: centre and size in its object's local space, so rotated and
// scaled objects collide where they really are. A trigger volume only reports
// entries; a solid box reports contact start, every step and end.
// Switching the component off (or deactivating its object) ends its contacts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class PhysicsBody;
class PhysicsWorld;

class HitBox : public ComponentT<HitBox> {
 public:
  HitBox() = default;
  // A copy is a new collider: it takes its own place in the world when it goes live.
  HitBox(const HitBox& other)
      : ComponentT<HitBox>(other), center(other.center), size(other.size), isSensor(other.isSensor) {}

  Vec3 center{0.0f};
  Vec3 size{1.0f};
  bool isSensor = false;

  // A promise from the game about a box that keeps to a stretch of the
  // track: while it holds, the box's world bounds stay between `low` and
  // `high` in z, and a step whose bodies all lie outside that stretch knows
  // the box touches none of them without placing it, or even looking at it.
  // Whoever makes it keeps it true (see PhysicsWorld::beforeStep). A copy
  // starts without one.
  void Promise(float low, float high);
  void DropPromise();
  bool hasReach() const { return hasReach_; }
  float reachLow() const { return reachLow_; }
  float reachHigh() const { return reachHigh_; }
  // Grows whenever any box's promise is made, moved or dropped: a world
  // that sorted the promises is still right while it stays the same.
  static uint64_t PromiseChanges() { return promiseChanges_; }

  // The body this collider moves with: on its object or the nearest ancestor
  // (the nearest enabled one; a switched-off body carries nothing).
  PhysicsBody* ownerBody() const;

  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  friend class PhysicsWorld;
  int worldSlot_ = -1;  // index in the world's collider table while registered
  bool hasReach_ = false;
  float reachLow_ = 0.0f, reachHigh_ = 0.0f;
  static inline uint64_t promiseChanges_ = 0;
};

}  // namespace eng
