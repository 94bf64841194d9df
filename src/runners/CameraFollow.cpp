/*
 * Places the camera at kOffset from the runner, if there is one.
 */
#include "runners/CameraFollow.h"

#include "runners/CharMovement.h"

void CameraFollow::OnAfterFrame() {
  if (CharMovement* c = character.get()) node().SetPosition(c->node().position() + kOffset);
}
