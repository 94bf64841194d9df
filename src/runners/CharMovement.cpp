/*
 * Runs one racer as a state machine. Each frame measures the distance to the route's last
 * waypoint, checks for the finish, follows the path in MOVE and the jump states, and updates the
 * mini-map; contacts and triggers change the state in between. A knock-down ends in
 * BackToCheckPoint, reached through delayed calls by name, normally from the fall clip's end
 * event. The director's FinishArmed decides whether a runner may still win or, once put back, run
 * on.
 */
#include "runners/CharMovement.h"

#include <cfloat>
#include <cmath>

#include "menus/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIRect.h"
#include "profile/GameData.h"
#include "race/RaceDirector.h"
#include "runners/AnimationController.h"
#include "runners/CameraFollow.h"
#include "runners/WaypointPathBuilder.h"
#include "track/CarController.h"
#include "track/RoadController.h"

const char* CharStateName(CharState s) {
  switch (s) {
    case CharState::SPAWN: return "SPAWN";
    case CharState::MOVE: return "MOVE";
    case CharState::STOP: return "STOP";
    case CharState::HURT: return "HURT";
    case CharState::DRIP: return "DRIP";
    case CharState::FINISH: return "FINISH";
    case CharState::JUMP: return "JUMP";
    case CharState::JUMPDU: return "JUMPDU";
  }
  return "?";
}

void CharMovement::RegisterOperations(eng::OperationTable<CharMovement>& ops) {
  ops.Add("BackToCheckPoint", &CharMovement::BackToCheckPoint);
  ops.Add("ShowLeaderBoard", &CharMovement::ShowLeaderBoard);
}

namespace {

float AnchoredX(const eng::Ref<eng::Node>& o) {
  if (!o) return 0.0f;
  auto* rect = o->GetComponent<eng::UIRect>();
  return rect ? rect->offset.x : 0.0f;
}

// Asked for anew at each use, since the director goes with its scene; callers must handle null.
RunnerAsks* Director() { return RaceDirector::ForRunner(); }

}  // namespace

// ---------------------------------------------------------------------------
// Set-up and the per-frame step.

void CharMovement::OnBeforeFirstFrame() {
  isHurt = false;
  eng::Node* destination = Destination();
  // The straight distance from the starting place, not the length of the path; UpdateMiniMap
  // divides by it.
  distance = destination ? eng::Distance(node().position(), destination->position()) : 0.0f;
  if (RunnerAsks* d = Director()) distanceMap = d->MiniMapLength();
  posX = AnchoredX(playerMiniMap);
  if (animator) animator->speed = speed;
  if (typeChar == TypeCharacter::Human && GameData::Instance) name = profile::ShownName(GameData::Instance->GetName());
}

void CharMovement::OnFrame() {
  if (!node().isLive()) return;
  // Stored first, because CheckWin and UpdateMiniMap both read it.
  distanceToDestination = CaculatorDistance();
  CheckWin();
  switch (charState) {
    // A spawned runner only changes state in this frame and starts along the path in the next.
    case CharState::SPAWN: charState = CharState::MOVE; break;
    case CharState::MOVE:
    case CharState::JUMP:
    case CharState::JUMPDU: MovePath(); break;
    default: break;
  }
  UpdateMiniMap();
}

void CharMovement::CreatPathFollow() {
  // Emptied first, so a second call rebuilds the route instead of lengthening it.
  listTransform.clear();
  for (const auto& w : listWayPoint) listTransform.push_back(w);
  if (!path) return;
  auto* builder = path->node().GetComponent<WaypointPathBuilder>();
  if (!builder) return;
  builder->waypoints = listTransform;
  builder->InitWay();
}

eng::Node* CharMovement::Destination() const {
  if (!path) return nullptr;
  auto* builder = path->node().GetComponent<WaypointPathBuilder>();
  return builder ? builder->Last() : nullptr;
}

// ---------------------------------------------------------------------------
// States.

void CharMovement::Fire(const std::string& trigger) {
  if (animator) animator->FireTrigger(trigger);
}

void CharMovement::SetAnimation(const std::string& state) { Fire(state); }

int CharMovement::lockMask() const {
  auto* body = node().GetComponent<eng::PhysicsBody>();
  return body ? body->lockMask : 0;
}

void CharMovement::SetConstraints(int mask) {
  if (auto* body = node().GetComponent<eng::PhysicsBody>()) body->lockMask = mask;
}

void CharMovement::SetContactVolume(bool on) {
  // Sensor boxes keep their own setting; only the solid ones are switched.
  for (auto* c : node().GetComponents<eng::HitBox>())
    if (!c->isSensor) c->SetEnabled(on);
}

void CharMovement::ShowButton(bool shown) {
  if (RunnerAsks* d = Director()) d->ShowRunButton(shown);
}

// Also undoes what a knock-down switched off: the bot steering flag, and the solid volume that a
// fall into water disables.
void CharMovement::Move() {
  isActiveAI = true;
  SetConstraints(kConstraintsRunning);
  Fire(idleToRun);
  charState = CharState::MOVE;
  SetContactVolume(true);
}

void CharMovement::Stop() {
  // A jump cannot be halted; it ends at the "Floor" trigger.
  if (charState == CharState::JUMP || charState == CharState::JUMPDU) return;
  // The trigger depends on the state being left. From STOP none fires, so a repeated Stop changes
  // nothing.
  if (charState == CharState::HURT)
    Fire(fallToIdle);
  else if (charState == CharState::MOVE)
    Fire(runToIdle);
  charState = CharState::STOP;
}

void CharMovement::Hurt() {
  isActiveAI = false;
  if (!isBot()) ShowButton(false);
  // The other states, JUMPDU among them, fire no fall trigger; OnContactBegin schedules the return
  // for those itself.
  switch (charState) {
    case CharState::JUMP: Fire(jumpToFall); break;
    case CharState::STOP: Fire(fallDown); break;
    case CharState::MOVE: Fire(runToFall); break;
    default: break;
  }
  charState = CharState::HURT;
}

// ---------------------------------------------------------------------------
// Hazards.

void CharMovement::Trigger(eng::HitBox& other) {
  const std::string& tag = other.node().tag();
  if (tag == "Floor") {
    if (charState == CharState::JUMP || charState == CharState::JUMPDU) {
      const bool du = charState == CharState::JUMPDU;
      // Landing leaves the runner in STOP. AIController then starts a bot again, while the player
      // needs a new press on the button shown below.
      charState = CharState::STOP;
      Fire(du ? jumpDuToRun : jumpToRun);
      Fire(runToIdle);
      if (!isBot()) ShowButton(true);
    }
    // Ends the 4.5 jump speed; the player's normal pace is slightly above a bot's.
    speed = typeChar == TypeCharacter::Human ? 2.0f : 1.9f;
  } else if (tag == "Jump" || tag == "Jump1") {
    // Cleared at take-off so that the first press after landing counts, even if the release before
    // it never arrived.
    if (typeChar == TypeCharacter::Human)
      if (RunnerAsks* d = Director()) d->ClearRunButton();
    const bool du = tag == "Jump1";
    Fire(du ? jumpDu : jump);
    charState = du ? CharState::JUMPDU : CharState::JUMP;
    speed = 4.5f;
    if (!isBot()) {
      ShowButton(false);
      if (SoundController::instance) SoundController::instance->PLayAudioJump();
    }
  }
}

void CharMovement::ScheduleReturnWithoutClip(float clipSeconds) {
  // No fall clip plays from this state, so its end event would never come:
  // finish the fall as the clip would have, after as long as it would take.
  auto* model = node().GetComponentBelow<AnimationController>();
  if (!model) {
    // The extra 0.5 s stands for the delay BackCheck would have added.
    CallLater("BackToCheckPoint", clipSeconds + 0.5);
    return;
  }
  // Callers set the state beforehand: HURT after a car, STOP after water. That picks which clip's
  // end to imitate.
  model->CallLater(charState == CharState::HURT ? "OnFallDone" : "OnFallWaterDone", clipSeconds);
}

namespace {
// Playing time at the animator's speed: a 3 s clip at speed 2 takes 1.5 s. A speed of zero or less
// counts as 1, and an unknown state gives 1 s.
float ClipSeconds(const eng::AnimPlayer* animator, const char* state) {
  if (animator && animator->controller) {
    const int i = animator->controller->FindState(state);
    if (i >= 0) {
      const float rate = animator->speed > 0 ? animator->speed : 1.0f;
      return animator->controller->states[static_cast<size_t>(i)].length / rate;
    }
  }
  return 1.0f;
}
}  // namespace

void CharMovement::OnContactBegin(eng::HitBox& other) {
  eng::Node& touched = other.node();
  if (touched.HasTag("Car")) {
    // One car knock-down at a time: the flag holds until BackToCheckPoint clears it, so a second
    // car neither counts nor schedules another return.
    if (isHurt) return;
    SetConstraints(kConstraintsRunning);
    isHurt = true;
    ++timesDown_;
    // Hurt overwrites the state, and the test below needs the one before the hit.
    const CharState before = charState;
    Hurt();
    // BackToCheckPoint finds the car, its lane and the checkpoint through this.
    objColider = &touched;
    if (!isBot() && SoundController::instance) SoundController::instance->PLayAudioCar();
    if (auto* car = touched.GetComponentAbove<CarController>(); car && car->road)
      car->road->SetSpeedLaneDown(car->IDLane, 0);
    if (before != CharState::MOVE && before != CharState::STOP && before != CharState::JUMP)
      ScheduleReturnWithoutClip(ClipSeconds(animator.get(), "Fall"));
  } else if (touched.HasTag("Raft")) {
    // The boarding place and the distance travelled so far are the base from which OnContactStep
    // counts the ride.
    posStartRaft = node().position();
    inRaft = true;
    disTempRaft = distanceTravelled;
    followRotation = false;
    node().SetParent(touched.parent(), true);
  }
}

void CharMovement::OnContactStep(eng::HitBox& other) {
  eng::Node& touched = other.node();
  if (touched.HasTag("Raft") && charState == CharState::STOP)
    distanceTravelled = eng::Distance(node().position(), posStartRaft) + disTempRaft;
  if (touched.HasTag("Water") && !inRaft) {
    ++timesDown_;
    // This handler repeats while the contact lasts; without the solid volume the same fall is not
    // handled again at each step.
    SetContactVolume(false);
    inRaft = false;
    isActiveAI = false;
    followRotation = true;
    node().SetParent(playerTransform.get(), true);
    if (!isBot()) ShowButton(false);
    const bool running = charState == CharState::MOVE;
    if (running) Fire(fallToWater);
    // Must come before the scheduling below, which reads STOP as a fall into water.
    charState = CharState::STOP;
    objColider = &touched;
    if (!running) ScheduleReturnWithoutClip(ClipSeconds(animator.get(), "FallWater"));
  }
}

void CharMovement::OnContactEnd(eng::HitBox& other) {
  if (!other.node().HasTag("Raft")) return;
  inRaft = false;
  followRotation = true;
  node().SetParent(playerTransform.get(), true);
}

void CharMovement::BackCheck() { CallLater("BackToCheckPoint", 0.5); }

void CharMovement::BackToCheckPoint() {
  eng::Node* hit = objColider.get();
  CarController* car = hit ? hit->GetComponentAbove<CarController>() : nullptr;
  // Gives the lane its car's speed again, after the hit set it to 0.
  if (car && car->road) car->road->SetSpeedLaneUp(car->IDLane, car->speed);
  node().SetOn(true);

  eng::Node* cp = nullptr;
  if (car) {
    // A car names its own checkpoint; for anything else, such as water, the segment above it does.
    cp = car->checkPoint.get();
  } else if (hit) {
    if (auto* road = hit->GetComponentAbove<RoadController>()) cp = road->checkPoint.get();
  }
  if (!cp) {
    // The segment went before the runner was put back: the nearest checkpoint
    // of a live segment that is not ahead of the runner, if any.
    const float z = node().position().z;
    float best = FLT_MAX;
    if (RunnerAsks* d = Director()) {
      for (const auto& road : d->Roads()) {
        if (!road || !road->checkPoint) continue;
        const eng::Vec3 p = road->checkPoint->position();
        // With the runner at z 10 and checkpoints at 4, 9 and 12, 12 is ahead and 9 wins. The
        // small margin still admits one level with the runner.
        if (p.z <= z + 1e-4f && z - p.z < best) {
          best = z - p.z;
          cp = road->checkPoint.get();
        }
      }
    }
  }
  if (cp) {
    const eng::Vec3 target = cp->position();
    const float d = eng::Distance(node().position(), target);
    // The sideways offset disWin is kept, so the runner returns to its own line beside the
    // checkpoint.
    node().SetPosition({target.x + disWin, target.y, target.z});
    // Path progress goes back too, or the next step along the path would start from the place of
    // the fall.
    distanceTravelled -= d;
  }
  // Once the race is won the field stands: a runner put back afterwards
  // neither runs on (which would change the ranks behind the result screen)
  // nor gets the run button back.
  RunnerAsks* d = Director();
  // Without a director the race counts as still on.
  const bool raceOver = d && !d->FinishArmed();
  isHurt = false;
  if (raceOver) return;
  if (isBot())
    Move();
  else
    ShowButton(true);
}

// ---------------------------------------------------------------------------
// Distance, finish and mini-map.

float CharMovement::CaculatorDistance() const {
  eng::Node* destination = Destination();
  // A runner without a route has nowhere to finish.
  if (!destination) return FLT_MAX;
  return eng::Distance(node().position(), destination->position());
}

void CharMovement::CheckWin() {
  RunnerAsks* d = Director();
  if (!d || !d->FinishArmed()) return;
  // A runner offset sideways stays that far from the last waypoint even at the line, so the offset
  // is taken off: at distance 0.65 with disWin -0.5, 0.15 remains and it finishes.
  if (distanceToDestination - std::abs(disWin) > 0.2f) return;

  const std::vector<eng::Node*> fireworks = eng::AllTagged("fireWork");
  for (eng::Node* f : fireworks) f->SetScaleInParent({1.6f, 1.6f, 1.6f});
  if (SoundController::instance) SoundController::instance->PLayAudioWin();
  // Disarmed here: one finisher per race, ranked first on the result screen.
  d->Finish(*this);
  isActiveAI = false;
  for (const auto& racer : d->Racers()) {
    if (!racer || racer.get() == this) continue;
    racer->Stop();
    // Without this AIController would see STOP and start the bot again.
    racer->isActiveAI = false;
  }
  if (isBot()) {
    Fire(win);
  } else {
    int index = GameData::Instance ? GameData::Instance->GetCelebration() : 0;
    // A stored index past the celebrations falls back to the first one.
    if (index < 0 || index >= static_cast<int>(listWinTrigger.size())) index = 0;
    Fire(listWinTrigger[static_cast<size_t>(index)]);
  }
  // Face the camera behind the runner and keep that pose.
  followRotation = false;
  node().SetRotation(eng::YawQuat(eng::kPi));
  if (isBot()) MoveCamToBotWin();
  // Twice the camera's 2 s flight, so the view has settled before the result opens.
  CallLater("ShowLeaderBoard", 4.0);
}

void CharMovement::UpdateMiniMap() {
  if (!playerMiniMap) return;
  auto* rect = playerMiniMap->GetComponent<eng::UIRect>();
  if (!rect) return;
  // A runner set up at its own destination stays at the end of the bar.
  float fraction = 1.0f;
  // With 40 at the start and 10 left, the fraction is 0.75: on a bar 200 long the marker stands
  // 150 past posX.
  if (distance > 0.0f && distanceToDestination < FLT_MAX) fraction = 1.0f - distanceToDestination / distance;
  rect->offset = {posX + fraction * distanceMap, rect->offset.y};
}

void CharMovement::MoveCamToBotWin() {
  RunnerAsks* d = Director();
  eng::Node* camera = d ? d->RaceCamera() : nullptr;
  if (!camera) return;
  // CameraFollow sets the position after every frame and would cancel the flight.
  if (auto* follow = camera->GetComponent<CameraFollow>()) follow->SetEnabled(false);
  eng::MoveTo(*camera, node().position() + CameraFollow::kOffset, CameraFollow::kFlySeconds);
}

void CharMovement::ShowLeaderBoard() {
  RunnerAsks* d = Director();
  if (!d) return;
  // The finisher makes this call, so a bot here means the player lost.
  d->ShowResult(!isBot());
}
