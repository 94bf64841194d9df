/*
 * Turns the queued events into one frame's view, so what is queued during a frame shows up in the
 * next.
 */
#include "platform/core/Input.h"

#include "platform/core/Engine.h"

namespace eng {

void InputState::BeginFrame() {
  pointers_ = std::move(queuedPointers_);
  queuedPointers_.clear();
  keysDown_.clear();
  keysUp_.clear();
  for (Key k : queuedKeysDown_) {
    keysDown_.insert(static_cast<int>(k));
    held_.insert(static_cast<int>(k));
  }
  // Releases come after presses, so a key tapped between two frames reports both down and up and
  // ends not held.
  for (Key k : queuedKeysUp_) {
    keysUp_.insert(static_cast<int>(k));
    held_.erase(static_cast<int>(k));
  }
  queuedKeysDown_.clear();
  queuedKeysUp_.clear();
  text_ = std::move(queuedText_);
  queuedText_.clear();
}

bool WentDown(Key key) { return Engine::Get().input.WentDown(key); }

}  // namespace eng
