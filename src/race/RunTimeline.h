// A runner's race written down compactly: where it was at which tick (1/60 s
// of race time), kept only where its motion changes (a press, a release, a
// knock-down, a turn of the road); in between it moved in a straight line at
// an even pace. The ghost of a best run replays one exactly: the same ticks
// give the same places, and the last tick is the finish.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class RunTimeline {
 public:
  static constexpr double kTicksPerSecond = 60.0;

  struct Key {
    int tick = 0;
    eng::Vec3 at{0.0f};
  };

  // The race's seed, kept with the run so that a replay can say which race it was.
  uint64_t seed = 0;

  // Adds where the runner is at `tick` (ticks only grow).
  void Note(int tick, const eng::Vec3& at);
  // The run ends here: the finish.
  void End(int tick) { endTick_ = tick; }

  int endTick() const { return endTick_; }
  const std::vector<Key>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // Where the runner was at `tick`, between the keys; before the first key
  // at the first, after the last at the last.
  eng::Vec3 At(double tick) const;

  // One line of text for the profile, and back. A text that is not a whole,
  // well-formed run gives nothing and says why in `why`.
  std::string Text() const;
  static std::optional<RunTimeline> Parse(const std::string& text, std::string* why = nullptr);

 private:
  std::vector<Key> keys_;
  int endTick_ = 0;
};
