// Times the race as a player counts it: from the moment the run button first
// shows to the finish, in game time (a pause counts nothing). On the way it
// writes down the player's run, which becomes the ghost of a best run.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "race/RunTimeline.h"

class CharMovement;

class RaceClock : public eng::ComponentT<RaceClock> {
 public:
  eng::Ref<eng::Node> runButton;
  eng::Ref<CharMovement> player;
  // True once the race is over (someone has finished); the clock stops on
  // the first frame it reads true. Unset, the clock never stops.
  std::function<bool()> raceOver;

  // Runs after the runners have moved: what it notes is where they are this frame.
  void OnFrame() override;

  bool started() const { return started_; }
  bool finished() const { return finished_; }
  // Race time so far, or the finishing time once finished.
  double seconds() const { return seconds_; }
  // The same in ticks of 1/60 s: what the run and the ghost count in.
  int ticks() const;
  const RunTimeline& run() const { return run_; }

 private:
  bool started_ = false;
  bool finished_ = false;
  double seconds_ = 0;
  eng::Vec3 before_{0.0f};
  RunTimeline run_;
};
