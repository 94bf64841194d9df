// An animation controller definition: states with a clip length and a loop
// flag, events at normalised clip times that name an operation, transitions
// taken on a trigger name from one state or from any state, and hooks run on
// leaving a state. Shared by every animator that uses it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AnimPlayer;

// Runs when its state is left (on any transition out of it).
class StateHook {
 public:
  virtual ~StateHook() = default;
  virtual void OnStateLeft(AnimPlayer& animator) { (void)animator; }
};

struct AnimEvent {
  float clipProgress = 1.0f;  // 0 … 1 within one play of the clip
  std::string operation;      // called on the animator's object's components
};

struct AnimState {
  std::string name;
  float length = 1.0f;  // clip length in seconds at playback rate 1
  bool loop = true;
  std::vector<AnimEvent> events;
  std::vector<std::shared_ptr<StateHook>> hooks;
};

struct AnimTransition {
  std::string from;  // "" = from any state
  std::string trigger;
  std::string to;
};

struct AnimGraph {
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;  // "" = the first state

  // Index of the state with this name, or -1.
  int FindState(const std::string& name) const;
  // Index of the state an animator enters first: `defaultState`, or the first
  // state when that is empty or names no state; -1 with no states at all.
  int DefaultState() const;
};

}  // namespace eng
