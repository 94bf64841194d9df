#include "content/Pilot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UISystem.h"
#include "profile/GameData.h"
#include "race/GameManager.h"
#include "track/LevelController.h"

namespace content {

std::string RaceReport::Line() const {
  std::ostringstream out;
  out << "race: level " << level << ", winner " << winner << ", player rank " << playerRank << ", coins " << coins;
  return out.str();
}

namespace {
bool Active(eng::Engine& engine, const char* name) {
  eng::GameObject* o = engine.Find(name);
  return o && o->activeInHierarchy();
}
}  // namespace

void Pilot::Press(eng::Engine& engine, eng::GameObject& control, bool down) {
  engine.input.QueuePointer({down ? eng::PointerPhase::Down : eng::PointerPhase::Up, 1,
                             eng::UISystem::ScreenCenter(control)});
}

bool Pilot::Click(eng::Engine& engine, const char* control) {
  eng::GameObject* o = engine.Find(control);
  if (!o || !o->activeInHierarchy()) return false;
  const eng::Vec2 at = eng::UISystem::ScreenCenter(*o);
  engine.input.QueuePointer({eng::PointerPhase::Down, 0, at});
  engine.input.QueuePointer({eng::PointerPhase::Up, 0, at});
  cooldown_ = 10;
  return true;
}

// Holds the button unless a car would reach the runner's way before it is
// across, or a raft has to be waited for.
bool Pilot::WantsToRun(eng::Engine& engine) {
  GameManager* gm = GameManager::instance.get();
  CharMovement* me = gm ? gm->character.get() : nullptr;
  if (!me) return false;
  const eng::Vec3 p = me->gameObject().position();
  const float dt = std::max(engine.clock.deltaTime(), 1e-4f);

  bool danger = false;
  std::unordered_map<const eng::GameObject*, eng::Vec3> seen;
  for (eng::GameObject* car : engine.FindAllWithTag("Car")) {
    const eng::Vec3 c = car->position();
    seen[car] = c;
    auto last = lastCarPos_.find(car);
    const eng::Vec3 v = last == lastCarPos_.end() ? eng::Vec3(0) : (c - last->second) / dt;
    const eng::Vec3 rel = c - p;
    if (rel.z < -0.9f || rel.z > 2.6f) continue;  // not in the band the runner is about to cross
    const float ahead = std::max(rel.z, 0.0f);
    const float reach = ahead / 2.0f + 0.9f;  // seconds until the runner is past this lane
    const bool closing = rel.x * v.x < 0;
    const float gap = std::abs(rel.x);
    if (gap < 1.4f + (closing ? std::abs(v.x) * reach : 0.0f)) danger = true;
  }
  lastCarPos_ = std::move(seen);

  // Rafts: stand back until the raft is at the bank, ride it to the far bank.
  eng::GameObject* raft = engine.FindWithTag("Raft");
  eng::GameObject* bo = engine.FindWithTag("bo");
  if (raft && bo) {
    const float toRaft = eng::Distance(p, raft->position());
    if (me->inRaft) {
      if (eng::Distance(p, bo->position()) > 4.0f) return false;
    } else if (p.z < raft->position().z && toRaft >= 1.2f && toRaft <= 7.0f) {
      // Only run when the raft sits right at the runner's bank.
      if (toRaft > 1.6f) return false;
    }
  }
  return !danger;
}

void Pilot::Tick(eng::Engine& engine) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (racing_) raceSeconds_ += engine.clock.deltaTime();
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }

  // Popups first: they sit above everything.
  if (Active(engine, "PopUpRate") && Click(engine, "BtnRateLater")) return;
  if (Active(engine, "PopUpError") && Click(engine, "BtnErrorOk")) return;
  if (Active(engine, "PopUpNotCoin") && Click(engine, "BtnNotCoinOk")) return;
  if (Active(engine, "PopUpFinish") && Click(engine, "BtnRestartLevels")) return;

  if (Active(engine, "PanelEnd")) {
    racing_ = false;
    holding_ = false;
    if (!reported_) {
      reported_ = true;
      resultFrames_ = 0;
      ++races_;
      RaceReport r;
      if (LevelController* lc = LevelController::instance.get()) r.level = lc->RacedLevel() + 1;
      r.winner = gm->winner ? gm->winner->name : "";
      for (size_t k = 0; k < gm->listTmp.size(); ++k)
        if (gm->listTmp[k] && gm->listTmp[k]->typeChar == TypeCharacter::Human) r.playerRank = static_cast<int>(k) + 1;
      r.coins = GameData::Instance ? GameData::Instance->GetCoin() : 0;
      r.seconds = raceSeconds_;
      if (onRace) onRace(r);
    }
    if (++resultFrames_ > 60) {
      if (!Click(engine, "BtnNext")) Click(engine, "BtnReplay");
    }
    return;
  }
  reported_ = false;

  if (Active(engine, "PanelHowToPlay")) {
    Click(engine, "BtnCloseTut");
    return;
  }
  if (Active(engine, "PanelName")) {
    eng::GameObject* input = engine.Find("InputName");
    auto* field = input ? input->GetComponent<eng::TextInput>() : nullptr;
    if (field && !field->focused()) {
      Click(engine, "InputName");
      typed_ = false;
    } else if (!typed_) {
      engine.input.QueueText(name);
      typed_ = true;
      cooldown_ = 2;
    } else {
      Click(engine, "BtnConfirmName");
    }
    return;
  }
  if (Active(engine, "PanelStartGame") && !Active(engine, "PanelPopUp")) {
    if (Click(engine, "BtnStart")) {
      raceSeconds_ = 0;
    }
    return;
  }

  eng::GameObject* button = engine.Find("BtnControll");
  if (!button || !button->activeInHierarchy()) {
    // Jumping, down, or the race is over: the button is away.
    holding_ = false;
    return;
  }
  if (!racing_) {
    racing_ = true;
    raceSeconds_ = 0;
  }
  const bool run = WantsToRun(engine);
  if (run && !holding_) {
    Press(engine, *button, true);
    holding_ = true;
  } else if (!run && holding_) {
    Press(engine, *button, false);
    holding_ = false;
  }
}

}  // namespace content
