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
  // that stretch knows the box touches none of them without placing it, or
  // even looking at it. Whoever sets it keeps it true (see
  // PhysicsWorld::beforeStep). A copy starts without one.
  //
  // They read and write as a bool and floats; every write that changes one
  // counts in PromiseChanges(), so the world that sorted the promises sees
  // any change without reading every box at every step.
  template <class T>
  class PromiseField {
   public:
    PromiseField(T value = T{}) : value_(value) {}
    PromiseField(const PromiseField&) = default;
    PromiseField& operator=(const PromiseField& other) { return *this = other.value_; }
    PromiseField& operator=(T value) {
      if (value != value_) {
        value_ = value;
        ++promiseChanges_;
      }
      return *this;
    }
    operator T() const { return value_; }

   private:
    T value_;
  };
  PromiseField<bool> hasReach = false;
  PromiseField<float> reachLow = 0.0f, reachHigh = 0.0f;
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
  static inline uint64_t promiseChanges_ = 0;
};

}  // namespace eng
