/*
 * Keeps the physics world's record of live bodies current; disabling tolerates an engine or world
 * that is already gone.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

void Rigidbody::OnEnable() { Engine::Get().GetSystem<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (Engine* engine = Engine::Current())
    if (auto* world = engine->FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace eng
