// The player's hold-to-run button: pressing runs, releasing stops. Two latches
// keep a repeated press or release from acting twice.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RaceDirector;

class ButtonControll : public eng::ComponentT<ButtonControll> {
 public:
  eng::Ref<RaceDirector> gameManager;
  bool isDown = false;
  bool isUp = false;

  void OnPointerDown();
  void OnPointerUp();
  // After a jump or a fall: the next press and the next release are both
  // handled. The only place besides a press and a release that sets the latches.
  void ClearLatches();
};
