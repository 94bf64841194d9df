/*
 * Passes a component's routines and delayed calls to the engine, with the component as their
 * owner, and keeps its enabled flag.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace eng {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag changes in any case, but the engine hears of it only for a registered owner and a
  // component not yet destroyed.
  if (owner_ && owner_->registered() && !destroyed_) Engine::Get().SetComponentEnabled(*this, enabled);
}

bool Component::isRunning() const { return enabled_ && !destroyed_ && owner_ && owner_->isLive(); }

RoutineId Component::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineId id) { Engine::Get().StopRoutine(id); }

void Component::StopAllRoutines() { Engine::Get().StopAllRoutines(*this); }

void Component::CallLater(std::string_view name, double seconds) {
  Engine::Get().CallLater(*this, std::string(name), seconds);
}

void Component::CancelCallsLater() { Engine::Get().CancelCallsLater(*this); }

}  // namespace eng
