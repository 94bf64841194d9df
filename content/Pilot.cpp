#include "content/Pilot.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/TextOut.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UISystem.h"
#include "profile/GameData.h"
#include "race/GameManager.h"
#include "track/LevelController.h"

namespace content {

std::string RaceReport::Line() const {
  eng::TextOut out;
  out << "race: level " << level << ", winner " << winner << ", player rank " << playerRank << ", coins " << coins;
  return out.str();
}

eng::Node* Pilot::Control(eng::Engine& engine, const char* name) {
  const void* scene = GameManager::instance.get();
  if (scene != scene_) {
    scene_ = scene;
    controls_.clear();
  }
  auto it = controls_.find(name);
  if (it != controls_.end() && it->second) return it->second.get();
  eng::Node* o = engine.Find(name);
  controls_[name] = o;
  return o;
}

bool Pilot::Active(eng::Engine& engine, const char* name) {
  eng::Node* o = Control(engine, name);
  return o && o->isLive();
}

void Pilot::Press(eng::Engine& engine, eng::Node& control, bool down) {
  eng::UISystem::QueueAt(engine.input, control, down ? eng::PointerPhase::Down : eng::PointerPhase::Up, 1);
}

bool Pilot::Click(eng::Engine& engine, const char* control) {
  eng::Node* o = Control(engine, control);
  if (!o || !o->isLive()) return false;
  eng::UISystem::QueueAt(engine.input, *o, eng::PointerPhase::Down);
  eng::UISystem::QueueAt(engine.input, *o, eng::PointerPhase::Up);
  cooldown_ = 10;
  return true;
}

// The pilot waits for a raft at the bank and rides it to the far one, as the
// bots do; everywhere else the look ahead decides.
bool Pilot::WaitsForRaft(eng::Engine& engine, const CharMovement& me) {
  eng::Node* raft = engine.FirstTagged("Raft");
  eng::Node* bo = engine.FirstTagged("bo");
  if (!raft || !bo) return false;
  const eng::Vec3 p = me.node().position();
  if (me.inRaft) return eng::Distance(p, bo->position()) > 4.0f;
  if (p.z >= raft->position().z) return false;
  // Stand back while the raft is on its way, step on once it is at the bank.
  const float toRaft = eng::Distance(p, raft->position());
  return toRaft >= 2.0f && toRaft <= 7.0f;
}

bool Pilot::WantsToRun(eng::Engine& engine) {
  GameManager* gm = GameManager::instance.get();
  CharMovement* me = gm ? gm->character.get() : nullptr;
  if (!me) return false;
  slow_.KeepTo(gm);
  slow_.clock += engine.clock.frameSeconds();
  if (WaitsForRaft(engine, *me)) return false;
  plan::WayAhead(*me, way_);
  // A player kept waiting long at one spot takes tighter gaps.
  const float margin = std::max(0.0f, 0.03f - waited_ * 0.005f);
  traffic_.Predict(engine, way_, margin, slow_);
  return plan::ChooseToRun(way_, traffic_);
}

void Pilot::Tick(eng::Engine& engine) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // The race lasts from the start until the first runner is in.
  if (racing_ && gm->checkDis) raceSeconds_ += engine.clock.frameSeconds();
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  // Popups sit above everything, the result screen above the race.
  if (ClosesPopup(engine)) return;
  if (Active(engine, "PanelEnd")) {
    OnResultScreen(engine, *gm);
    return;
  }
  reported_ = false;
  if (PassesMenus(engine)) return;
  Race(engine);
}

bool Pilot::ClosesPopup(eng::Engine& engine) {
  return (Active(engine, "PopUpRate") && Click(engine, "BtnRateLater")) ||
         (Active(engine, "PopUpError") && Click(engine, "BtnErrorOk")) ||
         (Active(engine, "PopUpNotCoin") && Click(engine, "BtnNotCoinOk")) ||
         (Active(engine, "PopUpFinish") && Click(engine, "BtnRestartLevels"));
}

void Pilot::OnResultScreen(eng::Engine& engine, GameManager& gm) {
  racing_ = false;
  holding_ = false;
  if (!reported_) {
    reported_ = true;
    resultFrames_ = 0;
    ++races_;
    RaceReport r;
    if (LevelController* lc = LevelController::instance.get()) r.level = lc->RacedLevel() + 1;
    r.winner = gm.winner ? gm.winner->name : "";
    for (size_t k = 0; k < gm.listTmp.size(); ++k)
      if (gm.listTmp[k] && gm.listTmp[k]->typeChar == TypeCharacter::Human) r.playerRank = static_cast<int>(k) + 1;
    r.coins = GameData::Instance ? GameData::Instance->GetCoin() : 0;
    r.seconds = raceSeconds_;
    if (onRace) onRace(r);
  }
  // A second to look at the result, then on.
  if (++resultFrames_ > 60 && !Click(engine, "BtnNext")) Click(engine, "BtnReplay");
}

bool Pilot::PassesMenus(eng::Engine& engine) {
  if (Active(engine, "PanelHowToPlay")) {
    Click(engine, "BtnCloseTut");
    return true;
  }
  if (Active(engine, "PanelName")) {
    eng::Node* input = Control(engine, "InputName");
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
    return true;
  }
  if (Active(engine, "PanelStartGame") && !Active(engine, "PanelPopUp")) {
    if (Click(engine, "BtnStart")) raceSeconds_ = 0;
    return true;
  }
  return false;
}

void Pilot::Race(eng::Engine& engine) {
  eng::Node* button = Control(engine, "BtnControll");
  if (!button || !button->isLive()) {
    // Jumping, down, or the race is over: the button is away.
    holding_ = false;
    return;
  }
  if (!racing_) {
    racing_ = true;
    raceSeconds_ = 0;
  }
  // A plan holds for a frame or two: it is made afresh every few frames,
  // and at once after the runner was stopped or put back.
  if (++planAge_ >= kReplanFrames || holding_ != lastRun_) {
    lastRun_ = WantsToRun(engine);
    planAge_ = 0;
  } else {
    slow_.clock += engine.clock.frameSeconds();  // WantsToRun keeps it otherwise
  }
  const bool run = lastRun_;
  waited_ = run ? 0.0f : waited_ + engine.clock.frameSeconds();
  if (!run) reactIn_ = -1;
  if (run && !holding_) {
    // A person sees the gap a moment before the thumb comes down; letting go
    // is a reflex the look ahead already allows for.
    if (reactIn_ < 0)
      reactIn_ = kReactionFrames[0] +
                 static_cast<int>(
                     eng::DrawBelow(random_, static_cast<uint64_t>(kReactionFrames[1] - kReactionFrames[0] + 1)));
    if (reactIn_ > 0) {
      --reactIn_;
      return;
    }
    reactIn_ = -1;
    Press(engine, *button, true);
    holding_ = true;
  } else if (!run && holding_) {
    Press(engine, *button, false);
    holding_ = false;
  }
}

}  // namespace content
