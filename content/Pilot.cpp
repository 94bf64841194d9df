#include "content/Pilot.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"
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

eng::GameObject* Pilot::Control(eng::Engine& engine, const char* name) {
  const void* scene = GameManager::instance.get();
  if (scene != scene_) {
    scene_ = scene;
    controls_.clear();
  }
  auto it = controls_.find(name);
  if (it != controls_.end() && it->second) return it->second.get();
  eng::GameObject* o = engine.Find(name);
  controls_[name] = o;
  return o;
}

bool Pilot::Active(eng::Engine& engine, const char* name) {
  eng::GameObject* o = Control(engine, name);
  return o && o->activeInHierarchy();
}

void Pilot::Press(eng::Engine& engine, eng::GameObject& control, bool down) {
  engine.input.QueuePointer({down ? eng::PointerPhase::Down : eng::PointerPhase::Up, 1,
                             eng::UISystem::ScreenCenter(control)});
}

bool Pilot::Click(eng::Engine& engine, const char* control) {
  eng::GameObject* o = Control(engine, control);
  if (!o || !o->activeInHierarchy()) return false;
  const eng::Vec2 at = eng::UISystem::ScreenCenter(*o);
  engine.input.QueuePointer({eng::PointerPhase::Down, 0, at});
  engine.input.QueuePointer({eng::PointerPhase::Up, 0, at});
  cooldown_ = 10;
  return true;
}

// Looks ahead a second and a half: runs unless running would meet a car that
// standing still would not. Rafts are waited for at the bank and ridden to the
// far one.
bool Pilot::WantsToRun(eng::Engine& engine) {
  GameManager* gm = GameManager::instance.get();
  CharMovement* me = gm ? gm->character.get() : nullptr;
  if (!me) return false;
  const eng::Vec3 p = me->gameObject().position();
  const float dt = std::max(engine.clock.deltaTime(), 1e-4f);

  struct Car {
    eng::Vec3 at, velocity;
    float halfX, halfZ;
  };
  std::vector<Car> cars;
  std::unordered_map<const eng::GameObject*, eng::Vec3> seen;
  for (eng::GameObject* car : engine.FindAllWithTag("Car")) {
    const eng::Vec3 c = car->position();
    seen[car] = c;
    if (std::abs(c.z - p.z) > 6.0f) continue;
    auto last = lastCarPos_.find(car);
    eng::Vec3 v = last == lastCarPos_.end() ? eng::Vec3(0) : (c - last->second) / dt;
    if (glm::length(v) > 20.0f) v = eng::Vec3(0);  // it wrapped round its lane
    float hx = 0.9f, hz = 0.5f;
    if (auto* box = car->GetComponent<eng::Collider>()) {
      const eng::Vec3 s = box->size * glm::abs(car->lossyScale());
      const eng::Vec3 ex = glm::abs(car->rotation() * eng::Vec3(s.x, 0, 0)) + glm::abs(car->rotation() * eng::Vec3(0, 0, s.z));
      hx = ex.x * 0.5f;
      hz = ex.z * 0.5f;
    }
    cars.push_back({c, v, hx, hz});
  }
  lastCarPos_ = std::move(seen);

  // A player kept waiting long at one spot takes tighter gaps.
  const float care = std::max(0.2f, 1.0f - waited_ / 12.0f);
  // Would running for `runFor` seconds and then standing meet a car within
  // the next second and a half?
  // Where the runner would be after running `seconds`: along its own path.
  const eng::PathCreator* path = me->path.get();
  const auto end = static_cast<eng::EndOfPath>(me->endOfPath);
  auto at = [&](float seconds) {
    if (!path || !path->hasPath() || seconds <= 0) return p + eng::Vec3(0, 0, me->speed * seconds);
    return path->PointAt(me->distanceTravelled + me->speed * seconds, end);
  };
  auto meets = [&](float runFor) {
    for (float t = 0; t <= 1.5f; t += 0.05f) {
      const eng::Vec3 r = t == 0 || runFor == 0 ? p : at(std::min(t, runFor));
      for (const Car& c : cars) {
        const float cx = c.at.x + c.velocity.x * t, cz = c.at.z + c.velocity.z * t;
        if (std::abs(cz - r.z) < c.halfZ + 0.45f * care && std::abs(cx - r.x) < c.halfX + 0.5f * care) return true;
      }
    }
    return false;
  };
  // Running is fine when some stretch of it, a lane or more, ends somewhere
  // safe to stand.
  bool runIntoCar = true;
  for (float runFor : {1.5f, 1.05f, 0.7f, 0.35f})
    if (!meets(runFor)) {
      runIntoCar = false;
      break;
    }
  const bool hitStanding = runIntoCar && meets(0.0f);

  eng::GameObject* raft = engine.FindWithTag("Raft");
  eng::GameObject* bo = engine.FindWithTag("bo");
  if (raft && bo) {
    if (me->inRaft) {
      if (eng::Distance(p, bo->position()) > 4.0f) return false;
    } else if (p.z < raft->position().z) {
      const float toRaft = eng::Distance(p, raft->position());
      // Stand back while the raft is on its way, step on once it is at the bank.
      if (toRaft >= 2.0f && toRaft <= 7.0f) return false;
    }
  }
  // Running on is the way out of a car that would hit a runner standing still.
  return !runIntoCar || hitStanding;
}

void Pilot::Tick(eng::Engine& engine) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // The race lasts from the start until the first runner is in.
  if (racing_ && gm->checkDis) raceSeconds_ += engine.clock.deltaTime();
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
    eng::GameObject* input = Control(engine, "InputName");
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

  eng::GameObject* button = Control(engine, "BtnControll");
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
  waited_ = run ? 0.0f : waited_ + engine.clock.deltaTime();
  if (run && !holding_) {
    Press(engine, *button, true);
    holding_ = true;
  } else if (!run && holding_) {
    Press(engine, *button, false);
    holding_ = false;
  }
}

}  // namespace content
