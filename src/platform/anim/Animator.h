// Plays an animation controller on one object. Triggers fired since the last
// update are taken in the order fired, each against the state current at that
// moment; a trigger that no transition of that state uses is dropped.
// Advanced after the frame's routines by the scaled frame time times `speed`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace eng {

class Animator : public ComponentT<Animator> {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;  // playback rate

  void SetTrigger(const std::string& name);
  const std::string& CurrentStateName() const;
  const AnimState* currentState() const;
  // Time within the current play of the clip, 0 … 1 (grows past 1 on loops:
  // the whole part counts the plays).
  float normalizedTime() const { return normalizedTime_; }
  // Triggers fired so far, in order (for tests and the script runner).
  const std::vector<std::string>& firedTriggers() const { return fired_; }
  void ClearFiredTriggers() { fired_.clear(); }

  // Takes the pending triggers and advances the clip by `seconds`.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Enter(int state);
  int state_ = -1;
  float normalizedTime_ = 0.0f;
  std::vector<std::string> pending_;
  std::vector<std::string> fired_;
};

}  // namespace eng
