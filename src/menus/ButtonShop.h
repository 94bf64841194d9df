// The state of one shop item button: owned, worn, and the marks that show it
// (a tick while worn, a price badge until owned). The shop reads and writes
// it; it has no behaviour of its own.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

class ButtonShop : public eng::ComponentT<ButtonShop> {
 public:
  bool isBuy = false;
  bool isUse = false;
  eng::Ref<eng::Node> tickUse;
  eng::Ref<eng::Text> txtPrice;
  eng::Ref<eng::Node> objPrice;
};
