// Drives one runner. On the player's runner its `start` flag also tells every
// bot whether the race has begun.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "track/ObjectMovement.h"

class RaceDirector;

class CharController : public eng::ComponentT<CharController> {
 public:
  eng::Ref<RaceDirector> gameManager;
  eng::Ref<ObjectMovement> controlledObject;
  bool start = true;
  bool isBot = false;

  void Move();
  void Stop();
};
