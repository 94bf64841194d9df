// The player's hold-to-run button: pressing runs, releasing stops. Two latches
// keep a repeated press or release from acting twice.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameManager;

class ButtonControll : public eng::ComponentT<ButtonControll> {
 public:
  eng::Ref<GameManager> gameManager;
  bool isDown = false;
  bool isUp = false;

  void OnPointerDown();
  void OnPointerUp();
};
