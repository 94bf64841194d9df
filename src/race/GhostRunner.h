// The see-through runner of the player's best run on this level. From the
// moment the race clock starts it replays the stored run tick by tick, so it
// reaches the finish at the best time to the frame. It has no body and no
// contact volume: nothing touches it, no car hits it, and it is no racer, so
// it never ranks.
#pragma once

#include "platform/anim/AnimPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "race/RunTimeline.h"

class RaceClock;

class GhostRunner : public eng::ComponentT<GhostRunner> {
 public:
  eng::Ref<RaceClock> clock;
  eng::Ref<eng::AnimPlayer> animator;

  // Reads the best run of the level raced from the profile, when the
  // settings want the ghost; a stored run that does not parse is dropped.
  void OnBeforeFirstFrame() override;
  // Runs after the race clock has counted this frame.
  void OnFrame() override;

  bool shown() const { return loaded_ && node().isOn(); }
  bool moving() const { return moving_; }
  bool finished() const { return loaded_ && tick_ >= run_.endTick(); }
  int tick() const { return tick_; }

 private:
  void Face(const eng::Vec3& from, const eng::Vec3& to);
  RunTimeline run_;
  bool loaded_ = false;
  bool moving_ = false;
  double seconds_ = 0;
  int tick_ = 0;
};
