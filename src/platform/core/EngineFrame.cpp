// The frame's phases in the order RunFrame gives them, and the lists of
// components that take per-frame and start steps.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/store/KeyValueStore.h"

namespace eng {

void Engine::RunFrame(double realSeconds) {
  inFrame_ = true;
  const int fixedSteps = clock.Advance(realSeconds);
  // 0. A store whose saves failed tries them again (it decides how often).
  store_->RetrySaves();

  // 1. Input: pointer and key events of this frame go to the UI and key state.
  // Systems are walked by index here and below: a handler may create the
  // first of a kind (an animator enabled by a click), which appends to systems_.
  input.BeginFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();

  // 2. Physics: fixed steps, none while game time stands still.
  for (int step = 0; step < fixedSteps; ++step)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep();

  // 3. Start steps (OnBeforeFirstFrame), by execution priority, then creation order.
  RunStartPhase();

  // 4. Per-frame steps.
  RunUpdatePhase(false);

  // 5. Waiting routines, delayed calls, then tweens and animators.
  AdvanceRoutines();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterRoutines();

  // 6. Late per-frame steps (the camera).
  RunUpdatePhase(true);

  // 7. Deferred destroys and scene swaps. A copy swapped in takes its start
  // steps now, so that it is never drawn half set up; openers that ended
  // are collected.
  if (EndOfFrame()) RunStartPhase();
  app.ReapOpeners();
  inFrame_ = false;
}

void Engine::RunStartPhase() {
  // A scene load starts thousands of components at once: they are sorted by
  // keys copied out of them, not by reaching into each at every comparison.
  struct Key {
    int priority;
    uint64_t sequence;
    Component* component;
  };
  std::vector<Key> batch;
  while (!pendingStart_.empty()) {
    batch.clear();
    batch.reserve(pendingStart_.size());
    for (Component* c : pendingStart_) batch.push_back({c->priority_, c->sequence_, c});
    pendingStart_.clear();
    std::sort(batch.begin(), batch.end(), [](const Key& a, const Key& b) {
      return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
    });
    for (const Key& k : batch) {
      Component* c = k.component;
      if (c->started_ || !c->live_ || c->destroyed_) continue;
      c->started_ = true;
      c->OnBeforeFirstFrame();
    }
  }
}

void Engine::MergeUpdateAdds() {
  if (updateDirty_) {
    for (auto& list : updateLists_) std::erase_if(list, [](const Entry& e) { return e.component == nullptr; });
    updateDirty_ = false;
  }
  if (updateAdds_.empty()) return;
  std::sort(updateAdds_.begin(), updateAdds_.end());
  std::erase_if(updateAdds_, [](const Entry& e) { return e.component == nullptr; });
  for (int late = 0; late < 2; ++late) {
    auto& list = updateLists_[late];
    const uint8_t step = late ? Component::kLateStep : Component::kUpdateStep;
    const size_t mid = list.size();
    for (const Entry& e : updateAdds_)
      if (e.steps & step) list.push_back(e);
    std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end());
  }
  updateAdds_.clear();
}

void Engine::RunUpdatePhase(bool late) {
  MergeUpdateAdds();
  // Components that go live meanwhile wait in updateAdds_, so the list does not
  // move under the loop; those that go dead are blanked in place.
  const std::vector<Entry>& list = updateLists_[late ? 1 : 0];
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].component;
    if (!c || !c->started_ || c->destroyed_) continue;
    if (late)
      c->OnAfterFrame();
    else
      c->OnFrame();
  }
}

}  // namespace eng
