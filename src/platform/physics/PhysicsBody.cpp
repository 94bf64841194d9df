/*
 * Keeps the world's list of bodies in line with this component's switch; with none listed, a step
 * finds no pairs.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

void PhysicsBody::OnSwitchOn() { Engine::Get().GetSystem<PhysicsWorld>().AddBody(*this); }

void PhysicsBody::OnSwitchOff() {
  if (Engine* engine = Engine::Current())
    if (auto* world = engine->FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace eng
