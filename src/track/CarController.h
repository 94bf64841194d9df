// On a vehicle's root: its lane, its segment, its checkpoint and its signed
// spawn speed, and the slow-down to a stop when it knocks a runner over.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "track/TypeCar.h"

class RoadController;

class CarController : public eng::ComponentT<CarController> {
 public:
  TypeCar typeCar = static_cast<TypeCar>(0);
  eng::Ref<eng::Node> checkPoint;
  float speed = 2.0f;  // signed spawn speed; restored after a stop
  int IDLane = 0;
  eng::Ref<RoadController> road;

  // Sets the lane follower's speed; `speed` stays as spawned.
  void SetSpeed(float spd);
  // Slows the vehicle by 0.1 every 0.02 s and stops it. A routine run by the
  // vehicle's segment.
  eng::Routine SlowDown();
};
