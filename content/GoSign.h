// "GO!" for half a second when a countdown has run out: the race (or the
// game after a pause) starts exactly when the countdown says, the sign is
// only a label shown afterwards. Watches the countdown's panel from a node
// that stays live, since the panel's own routines end with it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

class GoSign : public eng::ComponentT<GoSign> {
 public:
  eng::Ref<eng::Node> countDown;  // the countdown's panel
  eng::Ref<eng::Text> digits;     // its digit
  eng::Ref<eng::Node> sign;       // the "GO!" label, hidden until shown here
  double seconds = 0.5;           // of real time

  void OnFrame() override;

 private:
  bool counting_ = false;
  double hideAt_ = -1.0;
};
