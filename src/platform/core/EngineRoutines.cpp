// Routines, delayed calls and timed destroys: what waits for game or real
// time and resumes in phase 5 of the frame.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Operations.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  Notice("a routine ended with an exception");
#if defined(__cpp_exceptions)
  // Leaves through h.resume() to whatever resumed the routine.
  throw;
#endif
}

// Takes over the coroutine frame and runs it to its first wait before returning, so the id may
// name a routine that has already ended. owner.routines_ counts routines and delayed calls
// together, which lets the stop and cancel methods return early at zero.
RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h || owner.destroyed_) {
    if (h) h.destroy();
    return {};
  }
  const uint64_t id = nextRoutineId_++;
  ++owner.routines_;
  routines_.push_back({id, &owner, h, WaitKind::None, 0, clock.frameCount()});
  Resume(routines_.size() - 1);
  return RoutineId{id};
}

void Engine::Resume(size_t index) {
  const uint64_t id = routines_[index].id;
  Routine::Handle h = routines_[index].handle;
  // A routine may start another, which nests this method. If routine 5 starts 6, the running id is
  // 6 until that one suspends, then 5 again, each with its own stop flag.
  const uint64_t outerRunning = runningRoutine_;
  const bool outerStopped = runningStopped_;
  runningRoutine_ = id;
  runningStopped_ = false;
  h.resume();
  const bool stopped = runningStopped_;
  runningRoutine_ = outerRunning;
  runningStopped_ = outerStopped;

  // Resuming may have appended routines; the index still names this one.
  RoutineEntry& e = routines_[index];
  if (stopped || h.done()) {
    FinishRoutine(index);
    return;
  }
  const WaitRequest& wait = h.promise().wait;
  e.kind = wait.kind;
  e.frame = clock.frameCount();
  // Deadlines count from the moment of suspension, not from the previous deadline: a 0.5 second
  // wait begun at 2.0 ends at 2.5, and if it resumes at 2.51 the next one ends at 3.01.
  switch (wait.kind) {
    case WaitKind::GameSeconds: e.until = clock.time() + wait.seconds; break;
    case WaitKind::RealSeconds: e.until = clock.unscaledTime() + wait.seconds; break;
    default: e.until = 0; break;
  }
}

// The entry stays with a null handle, so indexes held by Resume and AdvanceRoutines remain right;
// AdvanceRoutines erases it after its walk. A second call on the same entry does nothing.
void Engine::FinishRoutine(size_t index) {
  RoutineEntry& e = routines_[index];
  if (!e.handle) return;
  e.handle.destroy();
  e.handle = {};
  if (e.owner) --e.owner->routines_;
  e.owner = nullptr;
}

void Engine::StopRoutine(RoutineId id) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].id != id.value || !routines_[i].handle) continue;
    if (id.value == runningRoutine_) {
      runningStopped_ = true;  // ends once it suspends; a running frame cannot go now
    } else {
      FinishRoutine(i);
    }
    return;
  }
}

// A routine that stops its own owner's routines is only flagged; Resume finishes it when it next
// suspends, and until then it still counts in owner.routines_.
void Engine::StopAllRoutines(Component& owner) {
  if (owner.routines_ == 0) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].owner != &owner || !routines_[i].handle) continue;
    if (routines_[i].id == runningRoutine_)
      runningStopped_ = true;
    else
      FinishRoutine(i);
  }
}

// Measured in game time. The frame number is stored so that even a delay of zero waits for a later
// frame.
void Engine::CallLater(Component& owner, std::string name, double seconds) {
  if (owner.destroyed_) return;
  ++owner.routines_;
  laterCalls_.push_back({nextRoutineId_++, &owner, std::move(name), clock.time() + seconds, clock.frameCount()});
}

void Engine::CancelCallsLater(Component& owner) {
  if (owner.routines_ == 0) return;
  for (auto& inv : laterCalls_) {
    if (inv.owner != &owner) continue;
    // Blanked, not erased, since AdvanceRoutines may be walking the list.
    inv.owner = nullptr;
    --owner.routines_;
  }
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (const auto& r : routines_) n += r.handle ? 1 : 0;
  return n;
}

void Engine::AdvanceRoutines() {
  const uint64_t frame = clock.frameCount();
  const double now = clock.time();
  const double realNow = clock.unscaledTime();
  // Summed frame times can fall just short of a deadline: ten steps of 0.1 add up to
  // 0.9999999999999999, and the margin makes a one-second wait due on that tenth step.
  constexpr double kEps = 1e-9;

  // Routines started in this pass wait at least until the next frame.
  const size_t routineCount = routines_.size();
  for (size_t i = 0; i < routineCount; ++i) {
    const RoutineEntry& e = routines_[i];
    if (!e.handle || e.frame >= frame) continue;
    bool due = false;
    switch (e.kind) {
      case WaitKind::GameSeconds: due = now + kEps >= e.until; break;
      case WaitKind::RealSeconds: due = realNow + kEps >= e.until; break;
      case WaitKind::NextFrame:
      case WaitKind::None: due = true; break;
    }
    // e must not be used after this call, as a routine started inside may reallocate routines_.
    if (due) Resume(i);
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });

  const size_t invokeCount = laterCalls_.size();
  for (size_t i = 0; i < invokeCount; ++i) {
    if (!laterCalls_[i].owner || laterCalls_[i].frame >= frame || now + kEps < laterCalls_[i].until) continue;
    Component* owner = laterCalls_[i].owner;
    // The name is moved out and the entry blanked before the call, which may queue more calls and
    // reallocate the list. It also keeps CancelCallsLater from counting this call off twice.
    std::string name = std::move(laterCalls_[i].name);
    laterCalls_[i].owner = nullptr;
    --owner->routines_;
    CallOperation(*owner, name);
  }
  std::erase_if(laterCalls_, [](const LaterCall& e) { return e.owner == nullptr; });

  for (auto& d : timedDestroys_) {
    if (now + kEps < d.until) continue;
    // Without a delay this adds nothing to timedDestroys_, so the walk stays valid.
    if (Node* o = d.object.get()) Destroy(*o);
    d.object.reset();
  }
  // Also drops entries whose object went some other way before its time, as their Ref reads empty.
  std::erase_if(timedDestroys_, [](const TimedDestroy& d) { return !d.object; });
}

}  // namespace eng
