/*
 * Works on the race through GameManager::instance, so a race scene must be loaded first; a
 * runner's AI is switched off before it is stopped, and the finisher keeps its own sideways
 * offset, disWin.
 */
#include "support/RaceMoves.h"

#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/Harness.h"
#include "track/RoadController.h"

namespace test {

void StartAndHoldRunners(Harness& h) {
  h.Click("BtnStart");
  h.Seconds(7.2);
  HoldRunners();
}

void HoldRunners() {
  for (const auto& r : GameManager::instance->listPlayer) {
    r->isActiveAI = false;
    r->Stop();
  }
}

void PutPastFinish(CharMovement& runner) {
  const GameManager& gm = *GameManager::instance;
  runner.node().SetPosition(gm.listRoadMap.back()->winPoint->position() + eng::Vec3(runner.disWin, 0, 0));
}

}  // namespace test
