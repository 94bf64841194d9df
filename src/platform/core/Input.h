// What the player did since the last frame: pointer events for the UI, keys
// that went down, text typed. Windows and the test harness queue events; the
// frame's input phase hands them out.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

enum class Key { Escape, Space, Enter, Backspace, Left, Right, Up, Down };

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int pointerId = 0;
  Vec2 screen{0.0f};  // pixels, origin top left
};

class InputState {
 public:
  void QueuePointer(const PointerEvent& e) { queuedPointers_.push_back(e); }
  void QueueKeyDown(Key key) { queuedKeysDown_.push_back(key); }
  void QueueKeyUp(Key key) { queuedKeysUp_.push_back(key); }
  void QueueText(const std::string& utf8) { queuedText_ += utf8; }

  // Moves the queued events into this frame's view.
  void BeginFrame();

  const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }
  bool WentDown(Key key) const { return keysDown_.count(static_cast<int>(key)) != 0; }
  bool WentUp(Key key) const { return keysUp_.count(static_cast<int>(key)) != 0; }
  bool IsHeld(Key key) const { return held_.count(static_cast<int>(key)) != 0; }
  const std::string& text() const { return text_; }

  Vec2 screenSize{1080.0f, 1920.0f};

 private:
  std::vector<PointerEvent> queuedPointers_, pointers_;
  std::vector<Key> queuedKeysDown_, queuedKeysUp_;
  std::string queuedText_, text_;
  std::unordered_set<int> keysDown_, keysUp_, held_;
};

// The running engine's input: did the back key go down this frame?
bool WentDown(Key key);

}  // namespace eng
