// A box collider: centre and size in its object's local space, so rotated and
// scaled objects collide where they really are. A trigger volume only reports
// entries; a solid box reports contact start, every step and end.
// Switching the component off (or deactivating its object) ends its contacts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class Rigidbody;

class Collider : public ComponentT<Collider> {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  bool isTrigger = false;

  // The body this collider moves with: on its object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
