// Hides another screen while this one is shown: the result screen hides the
// race HUD under it, so "YOU WIN!" does not sit on the level label and the
// mini-map. What it hid comes back when this screen goes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
}

class HideWhileShown : public eng::ComponentT<HideWhileShown> {
 public:
  eng::Ref<eng::Node> hidden;

  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  bool hid_ = false;  // it was shown when this screen came, so it comes back
};
