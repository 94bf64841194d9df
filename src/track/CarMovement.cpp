#include "track/CarMovement.h"

void CarMovement::Update() {
  if (state == CarState::MOVE) MovePath();
}
