/*
 * Runs the inherited path step once per frame, gated by state.
 */
#include "track/CarMovement.h"

void CarMovement::OnFrame() {
  if (state == CarState::MOVE) MovePath();
}
