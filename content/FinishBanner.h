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

 private:
  bool shown_ = false;
  double hideAt_ = -1.0;
};
