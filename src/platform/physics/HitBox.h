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
  // track: while `hasReach` is set, the box's world bounds stay between
  // `reachLow` and `reachHigh` in z. A step whose bodies all lie outside
  // that stretch knows the box touches none of them without placing it.
  // Whoever sets it keeps it true (see PhysicsWorld::beforeStep). A copy
  // starts without one.
  bool hasReach = false;
  float reachLow = 0.0f, reachHigh = 0.0f;

  // The body this collider moves with: on its object or the nearest ancestor
  // (the nearest enabled one; a switched-off body carries nothing).
  PhysicsBody* ownerBody() const;

  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  friend class PhysicsWorld;
  int worldSlot_ = -1;  // index in the world's collider table while registered
};

}  // namespace eng
