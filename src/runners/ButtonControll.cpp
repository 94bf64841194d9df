/*
 * Passes each press or release on to the player's runner, unless it is in the air.
 */
#include "runners/ButtonControll.h"

#include "runners/CharMovement.h"
#include "race/RaceDirector.h"

namespace {
bool Jumping(const CharMovement& c) { return c.charState == CharState::JUMP || c.charState == CharState::JUMPDU; }
}  // namespace

void ButtonControll::OnPointerDown() {
  if (isDown) return;
  isDown = true;
  // Each latch clears the other, so presses and releases have to alternate.
  isUp = false;
  CharMovement* runner = gameManager ? gameManager->Player() : nullptr;
  // The latch is already set, so a press made during a jump is used up.
  if (!runner || Jumping(*runner)) return;
  runner->Move();
}

void ButtonControll::OnPointerUp() {
  if (isUp) return;
  isDown = false;
  isUp = true;
  CharMovement* runner = gameManager ? gameManager->Player() : nullptr;
  if (!runner || Jumping(*runner)) return;
  runner->SetConstraints(CharMovement::kLockHeld);
  runner->Stop();
}

void ButtonControll::ClearLatches() {
  isDown = false;
  isUp = false;
}
