/*
 * Registers a box with the physics world while it is switched on, and counts promise changes
 * across all boxes so the world knows when its sorted index is stale.
 */
#include "platform/physics/HitBox.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsBody.h"

namespace eng {

PhysicsBody* HitBox::ownerBody() const {
  for (const Node* o = owner(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* body = c->As<PhysicsBody>(); body && body->enabled() && !body->destroyed()) return body;
  return nullptr;
}

void HitBox::Promise(float low, float high) {
  // Repeating the same stretch leaves the counter alone, so a promise renewed every step does not
  // force the world to rebuild its index.
  if (hasReach_ && low == reachLow_ && high == reachHigh_) return;
  hasReach_ = true;
  reachLow_ = low;
  reachHigh_ = high;
  ++promiseChanges_;
}

void HitBox::DropPromise() {
  if (!hasReach_) return;
  hasReach_ = false;
  ++promiseChanges_;
}

void HitBox::OnSwitchOn() { Engine::Get().GetSystem<PhysicsWorld>().Add(*this); }

void HitBox::OnSwitchOff() {
  // The world may already be gone while the engine shuts down.
  if (Engine* engine = Engine::Current())
    if (auto* world = engine->FindSystem<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace eng
