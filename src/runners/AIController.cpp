#include "runners/AIController.h"

#include <string>

#include "platform/core/Engine.h"
#include "race/RaceDirector.h"
#include "runners/CharMovement.h"
#include "track/TrafficMap.h"

float AIController::Distance(const eng::Node& obj) const { return eng::Distance(node().position(), obj.position()); }

void AIController::OnFrame() {
  CharMovement* bot = node().GetComponent<CharMovement>();
  RunnerAsks* gm = gameManager.get();
  if (!bot || !gm) return;
  CharMovement* player = gm->Player();
  CharController* playerController = player ? player->node().GetComponent<CharController>() : nullptr;
  if (playerController && playerController->start) return;  // the race has not begun
  if (!bot->isActiveAI) return;
  if (bot->charState == CharState::JUMP || bot->charState == CharState::JUMPDU) return;

  // The lookups live for this step only; nothing keeps them across frames.
  struct Forget {
    AIController& c;
    ~Forget() {
      c.listCar.clear();
      c.Raft = c.bo = nullptr;
    }
  } forget{*this};
  // Nothing below moves the bot: its place is read once.
  const eng::Vec3 here = node().position();
  const auto away = [&here](const eng::Node& obj) { return eng::Distance(here, obj.position()); };
  // Made once: a tag looked up by a literal builds a string on every call.
  static const std::string kCar = "Car", kRaft = "Raft", kBo = "bo";
  if (scanEveryCar) {
    listCar = eng::AllTagged(kCar);
  } else {
    listCar.clear();
    TrafficMap::Of(eng::Engine::Get()).AnyNear(here.z, kCarStop, [this](eng::Node& car) {
      listCar.push_back(&car);
      return false;
    });
  }
  Raft = eng::FirstTagged(kRaft);
  bo = eng::FirstTagged(kBo);

  bool held = false;
  // Without a "bo" point a raft cannot be ridden to its end, so it is left out.
  if (Raft && bo) {
    const float distRaft = away(*Raft);
    const float distBo = away(*bo);
    if (bot->inRaft) {
      if (distBo > kLeaveRaft) {
        bot->Stop();
        held = true;
      } else if (bot->charState == CharState::STOP) {
        bot->Move();
      }
    } else if (here.z < Raft->position().z) {
      if (distRaft >= kRaftNear && distRaft <= kRaftFar) {
        bot->Stop();
        held = true;
      } else if (distRaft < kRaftBoard) {
        if (bot->charState == CharState::STOP) bot->Move();
      }
    }
  }
  for (eng::Node* car : listCar) {
    if (away(*car) <= kCarStop) {
      bot->Stop();
      return;
    }
  }
  if (held) return;
  if (bot->charState == CharState::STOP) bot->Move();
}
