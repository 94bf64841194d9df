// Plays an animation controller on one object. Triggers fired since the last
// update are taken in the order fired, each against the state current at that
// moment; a trigger that no transition of that state uses is dropped.
// Advanced after the frame's routines by the scaled frame time times `speed`.
//
// Clip events fire when the clip's normalised time crosses theirs: an event at
// t fires in the update whose time span (previous, current] holds t, and an
// event at exactly 0 fires on entering the state. A clip that does not loop
// stops at 1, so an event at its end fires once per play; a looping clip fires
// each of its events once per loop. An event calls its operation on every
// component of the animator's object that exposes it.
//
// Triggers are taken even while the time scale is 0 (the state changes, the
// clip stands still). A trigger fired while the animator is not active and
// enabled is recorded but not queued: nothing is playing that could take it.
// Triggers fired from a clip event or an exit hook wait for the next update.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimGraph.h"
#include "platform/core/Component.h"

namespace eng {

class AnimPlayer : public ComponentT<AnimPlayer> {
 public:
  std::shared_ptr<const AnimGraph> controller;
  float speed = 1.0f;  // playback rate

  AnimPlayer() = default;
  // A copy plays the same controller from its default state.
  AnimPlayer(const AnimPlayer& other);

  void FireTrigger(const std::string& name);
  const std::string& StateName() const;
  const AnimState* currentState() const;
  // Time within the current play of the clip, 0 … 1 (grows past 1 on loops:
  // the whole part counts the plays).
  float clipProgress() const { return clipProgress_; }
  // The latest triggers fired, oldest first (for tests and the script
  // runner): at least the newest kKeptTriggers, never more than twice that.
  static constexpr size_t kKeptTriggers = 32;
  const std::vector<std::string>& firedTriggers() const { return fired_; }
  void ClearFiredTriggers() { fired_.clear(); }

  // Takes the pending triggers and advances the clip by `seconds`. Does
  // nothing while the animator is not active and enabled.
  void Advance(float seconds);

  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  void Enter(int state);
  // Whether an update begun with `playing` may go on after a callback.
  bool StillPlaying(const std::shared_ptr<const AnimGraph>& playing) const;
  // Moves the current clip on by `seconds` and fires the events it crosses.
  void Play(float seconds);
  // Fires the current state's events at 0 when it was just entered.
  void FireEntryEvents();
  // Fires the current state's events whose time lies in (from, to].
  void FireEvents(double from, double to);
  void RaiseEvent(const AnimState& state, const AnimEvent& event);

  int state_ = -1;
  float clipProgress_ = 0.0f;
  std::vector<std::string> pending_;
  std::vector<std::string> fired_;
  // The controller state_ indexes into; a new `controller` starts afresh.
  std::shared_ptr<const AnimGraph> playing_;
  double time_ = 0.0;  // clipProgress_ kept in double: loops run for hours
  bool entryEventsDue_ = false;
};

}  // namespace eng
