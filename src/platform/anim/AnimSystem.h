// Advances every live animator once per frame, after the routines and delayed
// calls, by the scaled frame time. AnimPlayers take part from the frame after
// they are enabled during an update pass, and leave at once when disabled or
// destroyed, even from inside another animator's clip event.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace eng {

class AnimPlayer;

class AnimSystem : public System {
 public:
  void Add(AnimPlayer& animator);
  void Remove(AnimPlayer& animator);
  // AnimPlayers that the next pass advances (and those waiting to join it).
  size_t liveCount() const;

  void AfterRoutines() override;
  // Advances every live animator by `seconds`, in creation order.
  void AdvanceAll(float seconds);

 private:
  struct Entry {
    uint64_t sequence;  // the animator's creation order, fixed for its life
    Ref<AnimPlayer> animator;
  };
  static bool Before(const Entry& a, const Entry& b) { return a.sequence < b.sequence; }
  void Merge();

  std::vector<Entry> live_;  // sorted by sequence
  std::vector<Entry> joining_;
  bool advancing_ = false;
};

}  // namespace eng
