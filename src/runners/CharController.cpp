#include "runners/CharController.h"

#include "race/GameManager.h"

void CharController::Move() {
  if (controlledObject) controlledObject->Move();
  if (!isBot && start && gameManager) {
    for (const auto& bot : gameManager->listBot)
      if (bot) bot->Move();
    start = false;
  }
}

void CharController::Stop() {
  if (controlledObject) controlledObject->Stop();
}
