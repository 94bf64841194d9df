/*
 * Keeps a collider in the physics world while it is enabled and finds the body it moves with by
 * walking up the parents.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

Rigidbody* Collider::attachedRigidbody() const {
  // A disabled or destroyed body does not end the search: the walk goes on to the parent.
  for (const GameObject* o = owner(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled() && !body->destroyed())
        return body;
  return nullptr;
}

void Collider::OnEnable() { Engine::Get().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  // The world may already be gone while the engine shuts down.
  if (Engine* engine = Engine::Current())
    if (auto* world = engine->FindSystem<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace eng
