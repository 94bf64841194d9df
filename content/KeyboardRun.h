// Space holds the run button too: while the button is on screen, Space going
// down presses it and Space coming up releases it, through the same latches.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ButtonControll;

class KeyboardRun : public eng::ComponentT<KeyboardRun> {
 public:
  eng::Ref<ButtonControll> button;
  void OnFrame() override;
  void OnSwitchOff() override { held_ = false; }

 private:
  bool held_ = false;
};
