#include "runners/CameraFollow.h"

#include "runners/CharMovement.h"

void CameraFollow::LateUpdate() {
  if (CharMovement* c = character.get()) gameObject().SetPosition(c->gameObject().position() + kOffset);
}
