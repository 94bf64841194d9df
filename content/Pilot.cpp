#include "content/Pilot.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "platform/physics/HitBox.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UISystem.h"
#include "profile/GameData.h"
#include "race/GameManager.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/LevelController.h"

namespace content {

std::string RaceReport::Line() const {
  std::ostringstream out;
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

namespace {

// Prediction grid: time steps of 0.1 s, six seconds ahead; the runner may
// plan to run for up to four and a half of them and then stand. Neighbouring
// lanes leave no room for a runner between their cars, so a whole road of
// four lanes is one dash of about three seconds.
constexpr float kStep = 0.1f;
constexpr int kSteps = 60;
constexpr int kRunSteps = 45;
constexpr float kRunnerHalf = 0.18f;  // the runner's box is 0.36 square

// One hit box of a vehicle over the prediction steps: world centre and
// half extents on the ground.
struct PredictedBox {
  float x[kSteps + 1], z[kSteps + 1], hx[kSteps + 1], hz[kSteps + 1];
  // The box's two half edges on the ground, for the exact test.
  float ux[kSteps + 1], uz[kSteps + 1], vx[kSteps + 1], vz[kSteps + 1];
  float minZ, maxZ;
  float margin;  // room kept around the runner for this box
};

}  // namespace

// Plans over the next seconds with the vehicles' own lanes: every car is
// moved along its lane path at its current speed (so curves, wraps and
// back-and-forth lanes come out right), with each of its hit boxes. The plan
// is "run for a while, then stand": the runner runs when some such plan stays
// clear of every box for the whole look-ahead, which means it only ever stops
// short of a lane or between two, never in one. Rafts are waited for at the
// bank and ridden to the far one.
bool Pilot::WantsToRun(eng::Engine& engine) {
  GameManager* gm = GameManager::instance.get();
  CharMovement* me = gm ? gm->character.get() : nullptr;
  if (!me) return false;
  const eng::Vec3 p = me->node().position();
  clock_ += engine.clock.frameSeconds();

  eng::Node* raft = engine.FirstTagged("Raft");
  eng::Node* bo = engine.FirstTagged("bo");
  if (raft && bo) {
    if (me->inRaft) {
      if (eng::Distance(p, bo->position()) > 4.0f) return false;
    } else if (p.z < raft->position().z) {
      const float toRaft = eng::Distance(p, raft->position());
      // Stand back while the raft is on its way, step on once it is at the bank.
      if (toRaft >= 2.0f && toRaft <= 7.0f) return false;
    }
  }

  // Where the runner would be after k steps of running, along its own path.
  const float runSpeed = me->speed > 0.0f ? me->speed : 2.0f;
  const eng::PathHolder* path = me->path.get();
  const auto end = static_cast<eng::EndOfPath>(me->endOfPath);
  // The runner's box turns with its path: its half edges on the ground at
  // each spot, and the half extents they span.
  eng::Vec3 runner[kRunSteps + 1];
  float rux[kRunSteps + 1], ruz[kRunSteps + 1], rvx[kRunSteps + 1], rvz[kRunSteps + 1];
  float rhx[kRunSteps + 1], rhz[kRunSteps + 1];
  for (int k = 0; k <= kRunSteps; ++k) {
    const float ahead = runSpeed * kStep * static_cast<float>(k);
    eng::Quat facing = me->node().rotation();
    if (!path || !path->hasPath() || k == 0) {
      runner[k] = p + eng::Vec3(0, 0, ahead);
    } else {
      path->PoseAt(me->distanceTravelled + ahead, end, runner[k], facing);
      if (!me->followRotation) facing = me->node().rotation();
    }
    const eng::Vec3 u = facing * eng::Vec3(kRunnerHalf, 0, 0), v = facing * eng::Vec3(0, 0, kRunnerHalf);
    rux[k] = u.x;
    ruz[k] = u.z;
    rvx[k] = v.x;
    rvz[k] = v.z;
    rhx[k] = std::abs(u.x) + std::abs(v.x);
    rhz[k] = std::abs(u.z) + std::abs(v.z);
  }
  float reachMin = p.z, reachMax = p.z;
  for (const eng::Vec3& r : runner) {
    reachMin = std::min(reachMin, r.z);
    reachMax = std::max(reachMax, r.z);
  }

  // Kept between calls so that the pilot allocates nothing per frame.
  thread_local std::vector<PredictedBox> boxes_;
  boxes_.clear();
  // A player kept waiting long at one spot takes tighter gaps.
  const float margin = std::max(0.0f, 0.03f - waited_ * 0.005f);
  for (eng::Node* hit : engine.AllTagged("Car")) {
    const eng::Vec3 now = hit->position();
    if (now.z < reachMin - 4.0f || now.z > reachMax + 4.0f) continue;
    auto* box = hit->GetComponent<eng::HitBox>();
    if (!box) continue;
    eng::Node* root = hit;
    LaneFollower* follower = root->GetComponent<LaneFollower>();
    if (!follower && hit->parent()) {
      root = hit->parent();
      follower = root->GetComponent<LaneFollower>();
    }
    // The box in the vehicle's own frame.
    const eng::Vec3 scale = glm::abs(hit->worldScale());
    const eng::Vec3 half = box->size * scale * 0.5f;
    const eng::Vec3 offset = (root == hit ? eng::Vec3(0) : hit->positionInParent()) + box->center * scale;
    const eng::PathHolder* lane = follower ? follower->lanePath.get() : nullptr;
    const eng::Quat still = root->rotation();
    auto predict = [&](float laneSpeed, float fullSpeed, float backAfter) {
      PredictedBox b;
      b.minZ = 1e9f;
      b.maxZ = -1e9f;
      const auto laneEnd = static_cast<eng::EndOfPath>(follower ? follower->endOfPath : 0);
      auto laneAt = [&](int t) {
        const float time = kStep * static_cast<float>(t);
        return follower->distance() + laneSpeed * std::min(time, backAfter) + fullSpeed * std::max(0.0f, time - backAfter);
      };
      // The box's placement at step t, straight from the lane.
      auto place = [&](int t) {
        eng::Vec3 at = root->position();
        eng::Quat turn = still;
        if (lane && lane->hasPath() && t > 0) {
          if (follower->notFollowRotation)
            at = lane->PointAt(laneAt(t), laneEnd);
          else
            lane->PoseAt(laneAt(t), laneEnd, at, turn);
        }
        const eng::Vec3 c = at + turn * offset;
        const eng::Vec3 u = turn * eng::Vec3(half.x, 0, 0), v = turn * eng::Vec3(0, 0, half.z);
        b.x[t] = c.x;
        b.z[t] = c.z;
        b.ux[t] = u.x;
        b.uz[t] = u.z;
        b.vx[t] = v.x;
        b.vz[t] = v.z;
      };
      // Lanes bend gently: the lane is asked every few steps and the steps
      // between are blended, except across a wrap or turn of the lane.
      constexpr int kEvery = 4;
      place(0);
      for (int t0 = 0; t0 < kSteps; t0 += kEvery) {
        const int t1 = std::min(t0 + kEvery, kSteps);
        place(t1);
        const float chord = std::hypot(b.x[t1] - b.x[t0], b.z[t1] - b.z[t0]);
        const bool smooth = !lane || chord <= std::abs(laneAt(t1) - laneAt(t0)) + 0.05f;
        for (int t = t0 + 1; t < t1; ++t) {
          if (!smooth) {
            place(t);
            continue;
          }
          const float f = static_cast<float>(t - t0) / static_cast<float>(t1 - t0);
          b.x[t] = b.x[t0] + (b.x[t1] - b.x[t0]) * f;
          b.z[t] = b.z[t0] + (b.z[t1] - b.z[t0]) * f;
          b.ux[t] = b.ux[t0] + (b.ux[t1] - b.ux[t0]) * f;
          b.uz[t] = b.uz[t0] + (b.uz[t1] - b.uz[t0]) * f;
          b.vx[t] = b.vx[t0] + (b.vx[t1] - b.vx[t0]) * f;
          b.vz[t] = b.vz[t0] + (b.vz[t1] - b.vz[t0]) * f;
        }
      }
      for (int t = 0; t <= kSteps; ++t) {
        b.hx[t] = std::abs(b.ux[t]) + std::abs(b.vx[t]);
        b.hz[t] = std::abs(b.uz[t]) + std::abs(b.vz[t]);
        b.minZ = std::min(b.minZ, b.z[t] - b.hz[t]);
        b.maxZ = std::max(b.maxZ, b.z[t] + b.hz[t]);
      }
      // A box already within the margin (a car stopped next to the runner)
      // is not touching it: only its real outline counts.
      const bool near = std::abs(b.z[0] - p.z) < b.hz[0] + rhz[0] + margin &&
                        std::abs(b.x[0] - p.x) < b.hx[0] + rhx[0] + margin;
      b.margin = near ? -0.01f : margin;
      if (b.maxZ > reachMin - 0.5f && b.minZ < reachMax + 0.5f) boxes_.push_back(b);
    };
    const float current = follower ? follower->speed : 0.0f;
    // A vehicle driving away from the runner's way that neither wraps nor
    // turns within the look-ahead never comes back to it.
    if (lane && lane->hasPath() && follower->endOfPath != 2) {
      const CarController* drive = root->GetComponent<CarController>();
      const float fastest = std::max(std::abs(current), drive ? std::abs(drive->speed) : 0.0f);
      const float sign = current != 0.0f ? current : (drive ? drive->speed : 0.0f);
      const float reach = follower->distance() + sign * kStep * kSteps;
      const float length = lane->length();
      const float d = follower->distance();
      const auto laneEnd = static_cast<eng::EndOfPath>(follower->endOfPath);
      if (fastest > 0.0f && reach > 0.0f && reach < length && d + 0.5f < length) {
        const float ahead = (lane->PointAt(d + 0.5f, laneEnd).x - lane->PointAt(d, laneEnd).x) * (sign > 0 ? 1.0f : -1.0f);
        const float dx = now.x - p.x;
        if (dx * ahead > 0.0f && std::abs(dx) > std::max(half.x, half.z) + 1.0f) continue;
      }
    }
    // A lane stopped for a knocked-down runner gets its speed back about a
    // second and a half after the knock (the fall, then half a second);
    // count on it a little early.
    const CarController* car = root->GetComponent<CarController>();
    if (car && follower && std::abs(current) < std::abs(car->speed) - 0.05f) {
      auto since = slowSince_.try_emplace(root, clock_).first->second;
      predict(current, car->speed, std::max(0.0f, 1.3f - static_cast<float>(clock_ - since)));
    } else {
      if (!slowSince_.empty()) slowSince_.erase(root);
      predict(current, current, 1e9f);
    }
  }

  // Which boxes can reach each spot of the runner's way at all.
  thread_local std::vector<int> nearBoxes[kRunSteps + 1];
  for (int k = 0; k <= kRunSteps; ++k) {
    nearBoxes[k].clear();
    const float z = runner[k].z;
    for (size_t n = 0; n < boxes_.size(); ++n) {
      const PredictedBox& b = boxes_[n];
      if (z + rhz[k] + b.margin >= b.minZ && z - rhz[k] - b.margin <= b.maxZ) nearBoxes[k].push_back(static_cast<int>(n));
    }
  }
  // Being at runner[k] at step t meets a box.
  auto hitAt = [&](int k, int t) {
    const eng::Vec3& r = runner[k];
    for (int n : nearBoxes[k]) {
      const PredictedBox& b = boxes_[static_cast<size_t>(n)];
      const float dx = b.x[t] - r.x, dz = b.z[t] - r.z;
      if (std::abs(dz) >= b.hz[t] + rhz[k] + b.margin || std::abs(dx) >= b.hx[t] + rhx[k] + b.margin) continue;
      // The two boxes on the ground, by their four edge directions.
      const float axes[4][2] = {{b.ux[t], b.uz[t]}, {b.vx[t], b.vz[t]}, {rux[k], ruz[k]}, {rvx[k], rvz[k]}};
      bool apart = false;
      for (const auto& n : axes) {
        const float reach = std::abs(b.ux[t] * n[0] + b.uz[t] * n[1]) + std::abs(b.vx[t] * n[0] + b.vz[t] * n[1]) +
                            std::abs(rux[k] * n[0] + ruz[k] * n[1]) + std::abs(rvx[k] * n[0] + rvz[k] * n[1]) +
                            b.margin * std::sqrt(n[0] * n[0] + n[1] * n[1]);
        if (std::abs(dx * n[0] + dz * n[1]) > reach) {
          apart = true;
          break;
        }
      }
      if (!apart) return true;
    }
    return false;
  };
  // From which step on each spot stays clear to the end of the look-ahead.
  int clearFrom[kRunSteps + 1];
  for (int k = 0; k <= kRunSteps; ++k) {
    clearFrom[k] = 1;
    for (int t = kSteps; t >= 1; --t)
      if (hitAt(k, t)) {
        clearFrom[k] = t + 1;
        break;
      }
  }
  // Every step the runner either stands or runs one spot on. Search the
  // (step, spot) grid for a way that keeps clear of every box and ends on a
  // spot that then stays clear (standing in a lane only while its gap
  // lasts), once starting with a run and once with a stand.
  constexpr int kSettle = kSteps - 15;  // a resting spot must stay clear this long
  auto plan = [&](bool runFirst, int& lasted) {
    bool was[kRunSteps + 1] = {}, now[kRunSteps + 1];
    const int first = runFirst ? 1 : 0;
    lasted = 0;
    if (hitAt(first, 1)) return false;
    was[first] = true;
    lasted = 1;
    if (first > 0 && clearFrom[first] <= 1) return true;
    for (int t = 2; t <= kSteps; ++t) {
      bool any = false;
      for (int k = 0; k <= kRunSteps; ++k) {
        now[k] = (was[k] || (k > 0 && was[k - 1])) && !hitAt(k, t);
        if (!now[k]) continue;
        any = true;
        if (k > 0 && t <= kSettle && clearFrom[k] <= t) return true;
      }
      if (!any) return false;
      lasted = t;
      std::copy(now, now + kRunSteps + 1, was);
    }
    return false;
  };
  int lastRun = 0, lastStand = 0;
  if (plan(true, lastRun)) return true;
  if (clearFrom[0] <= 1 || plan(false, lastStand)) return false;
  // No way through for now: put the meeting off as long as possible.
  return lastRun >= lastStand;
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
    return;
  }
  if (Active(engine, "PanelStartGame") && !Active(engine, "PanelPopUp")) {
    if (Click(engine, "BtnStart")) {
      raceSeconds_ = 0;
    }
    return;
  }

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
    clock_ += engine.clock.frameSeconds();  // WantsToRun keeps it otherwise
  }
  const bool run = lastRun_;
  waited_ = run ? 0.0f : waited_ + engine.clock.frameSeconds();
  if (run && !holding_) {
    Press(engine, *button, true);
    holding_ = true;
  } else if (!run && holding_) {
    Press(engine, *button, false);
    holding_ = false;
  }
}

}  // namespace content
