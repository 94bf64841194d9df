// A vehicle variant of the path mover with a state of its own: it moves only
// in MOVE, which no code sets, so only a template that starts it in MOVE
// with a path of its own drives with it.
#pragma once

#include "track/ObjectMovement.h"

enum class CarState : int { SPAWN = 0, MOVE = 1, STOP = 2 };

class CarMovement : public eng::ComponentT<CarMovement, ObjectMovement> {
 public:
  CarState state = CarState::SPAWN;
  float moveAfterStopTime = 0.2f;

  void OnFrame() override;
  void Stop() override { state = CarState::STOP; }
  void Trigger(eng::HitBox& other) override { (void)other; }

 protected:
  float totalStoptime = 0.0f;
};
