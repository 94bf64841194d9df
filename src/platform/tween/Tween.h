// Tweens: move an object's world position to a target over a duration in game
// time with the default easing, then run a completion callback once. A tween
// ends with its object (no callback then).
//
// A tween starts from where its object is when Move is called. Like a
// routine's wait, it counts from the frame after the one in which it was made:
// at 60 frames a second a 3 s move lands exactly on its target in the 180th
// frame after that one. A tween of no duration lands at the next advance. Two
// tweens on one object both run; the one made later writes last. Callbacks may
// start, cancel or destroy anything; tweens they start advance from the next
// frame on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

struct TweenId {
  uint64_t value = 0;
};

class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;

  TweenId Move(Node& object, const Vec3& target, float seconds, std::function<void()> onComplete);
  // Stops a tween where it is, without its callback; unknown or finished ids do nothing.
  void Cancel(TweenId id);
  // Tweens still moving a live object.
  size_t activeCount() const;
  void AfterRoutines() override;
  void BeforeSceneSwap() override;

  // The default easing: 0 → 0, 1 → 1, smooth at both ends. A sine ease-in-out,
  // (1 − cos πt) / 2: it starts and stops at rest, is fastest halfway and is
  // symmetric, so half the duration covers half the way. t is clamped to 0 … 1.
  static float Ease(float t);

 private:
  struct Entry;
  void Sweep();

  std::vector<std::unique_ptr<Entry>> tweens_;
  uint64_t next_ = 1;
  bool advancing_ = false;
};

// Shorthand on the running engine.
TweenId MoveTo(Node& object, const Vec3& target, float seconds, std::function<void()> onComplete = {});

}  // namespace eng
