#include "platform/anim/AnimSystem.h"

#include <algorithm>

#include "platform/anim/AnimPlayer.h"

namespace eng {

void AnimSystem::Add(AnimPlayer& animator) {
  const uint64_t seq = animator.sequence();
  auto it = std::lower_bound(live_.begin(), live_.end(), Entry{seq, {}}, Before);
  const bool listed = it != live_.end() && it->sequence == seq;
  if (listed && it->animator) return;
  for (const Entry& e : joining_)
    if (e.sequence == seq && e.animator) return;
  // The list must not move under a pass; newcomers join after it.
  if (advancing_) {
    joining_.push_back({seq, Ref<AnimPlayer>(animator)});
  } else if (listed) {
    it->animator = Ref<AnimPlayer>(animator);
  } else {
    live_.insert(it, {seq, Ref<AnimPlayer>(animator)});
  }
}

void AnimSystem::Remove(AnimPlayer& animator) {
  const uint64_t seq = animator.sequence();
  auto it = std::lower_bound(live_.begin(), live_.end(), Entry{seq, {}}, Before);
  if (it != live_.end() && it->sequence == seq) it->animator.reset();
  for (Entry& e : joining_)
    if (e.sequence == seq) e.animator.reset();
  if (!advancing_) Merge();
}

size_t AnimSystem::liveCount() const {
  size_t n = 0;
  for (const Entry& e : live_) n += e.animator ? 1 : 0;
  for (const Entry& e : joining_) n += e.animator ? 1 : 0;
  return n;
}

void AnimSystem::AfterRoutines() { AdvanceAll(FrameSeconds()); }

void AnimSystem::AdvanceAll(float seconds) {
  if (advancing_) return;  // a clip event that asks for a whole pass gets none
  advancing_ = true;
  for (size_t i = 0; i < live_.size(); ++i) {
    // Read afresh each time: an earlier animator's event may have disabled or
    // destroyed this one, which blanks its entry or empties its Ref.
    AnimPlayer* a = live_[i].animator.get();
    if (!a || !a->isRunning()) continue;
    a->Advance(seconds);
  }
  advancing_ = false;
  Merge();
}

void AnimSystem::Merge() {
  std::erase_if(live_, [](const Entry& e) { return !e.animator; });
  std::erase_if(joining_, [](const Entry& e) { return !e.animator; });
  if (joining_.empty()) return;
  std::sort(joining_.begin(), joining_.end(), Before);
  const auto mid = static_cast<std::ptrdiff_t>(live_.size());
  live_.insert(live_.end(), joining_.begin(), joining_.end());
  std::inplace_merge(live_.begin(), live_.begin() + mid, live_.end(), Before);
  joining_.clear();
}

}  // namespace eng
