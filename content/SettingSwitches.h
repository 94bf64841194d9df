// The settings beside the volumes: switches for the ghost of the best run,
// vibration, a left-handed HOLD and reduced motion, and the language button.
// Every switch shows what the profile holds; a tap flips it and stores it at
// once. The vibration switch shows only where the device can buzz.
#pragma once

#include <string>

#include "content/Languages.h"
#include "content/UiKit.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIRect.h"

class GameData;

namespace eng {
class AppServices;
class Text;
}  // namespace eng

namespace content {

// Places the HOLD button for the hand the profile names: where the layout put
// it, or in the bottom-left corner for a left-handed player.
class HoldPlacement : public eng::ComponentT<HoldPlacement> {
 public:
  void OnBeforeFirstFrame() override;
  void OnAfterFrame() override;

 private:
  eng::Vec2 anchor_{0.5f, 0.0f};
  eng::Vec2 offset_{0.0f};
  bool read_ = false;
};

// A short buzz when the player is knocked down, wins a race or buys an item,
// while the profile's vibration is on.
class HapticPulses : public eng::ComponentT<HapticPulses> {
 public:
  eng::Ref<eng::Node> objWin;
  eng::Ref<eng::Node> panelShop;
  void OnAfterFrame() override;

 private:
  int downs_ = -1;
  bool won_ = false;
  int coins_ = -1;
};

void WireSettingSwitches(const Screens& ui);

}  // namespace content
