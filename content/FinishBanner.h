// "FINISH!" across the screen the moment the first runner reaches the
// finish, for a couple of seconds while the fireworks go up and before the
// result screen comes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
}

class FinishBanner : public eng::ComponentT<FinishBanner> {
 public:
  eng::Ref<eng::Node> banner;  // hidden until the finish
  double seconds = 2.0;        // of real time

  void OnFrame() override;
  // Whether the banner is on the screen at some moment of real time between
  // `from` and `to`: what else plays at the finish keeps clear of it. A
  // finish just made counts as showing it, whichever runs first that frame.
  bool UpBetween(double from, double to) const;

 private:
  bool shown_ = false;
  double hideAt_ = -1.0;
  double shownFrom_ = 0.0, shownUntil_ = 0.0;
};
