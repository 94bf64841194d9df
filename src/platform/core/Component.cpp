#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Engine.h"

namespace eng {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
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

namespace detail {
std::string Demangle(const char* name) {
#ifdef __EMSCRIPTEN__
  // The demangler is 13 KB of a phone's download for names only logs show:
  // the browser build names a type by its mangled name.
  return name;
#else
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = (status == 0 && out) ? out : name;
  std::free(out);
  // Drop namespaces: log lines name the component type only.
  auto pos = result.rfind("::");
  return pos == std::string::npos ? result : result.substr(pos + 2);
#endif
}
}  // namespace detail

}  // namespace eng
