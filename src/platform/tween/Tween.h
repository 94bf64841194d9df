// Tweens: move an object's world position to a target over a duration in game
// time with the default easing, then run a completion callback once. A tween
// ends with its object (no callback then).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

struct TweenId {
  uint64_t value = 0;
};

class TweenSystem : public System {
 public:
  TweenId Move(GameObject& object, const Vec3& target, float seconds, std::function<void()> onComplete);
  void Cancel(TweenId id);
  size_t activeCount() const;
  void AfterRoutines() override;
  void BeforeSceneSwap() override;

  // The default easing: 0 → 0, 1 → 1, smooth at both ends.
  static float Ease(float t);

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> tweens_;
  uint64_t next_ = 1;
};

// Shorthand on the running engine.
TweenId MoveTo(GameObject& object, const Vec3& target, float seconds,
               std::function<void()> onComplete = {});

}  // namespace eng
