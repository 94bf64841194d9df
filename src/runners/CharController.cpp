/*
 * Forwards Move and Stop; the player's first Move also starts the bots.
 */
#include "runners/CharController.h"

#include "runners/CharMovement.h"
#include "race/RaceDirector.h"

void CharController::Move() {
  if (controlledObject) controlledObject->Move();
  if (!isBot && start && gameManager) {
    for (const auto& bot : gameManager->Bots())
      if (bot) bot->Move();
    // Later moves leave the bots alone.
    start = false;
  }
}

void CharController::Stop() {
  if (controlledObject) controlledObject->Stop();
}
