/*
 * Ends a knock-down in two timed steps: the fall clip's event asks the runner for BackCheck, and
 * 0.5 s later a trigger returns the model to idle.
 */
#include "runners/AnimationController.h"

#include "platform/core/Engine.h"
#include "runners/ButtonControll.h"
#include "runners/CharMovement.h"

// CallLater goes by these strings, so renaming one means changing its callers too,
// CharMovement::ScheduleReturnWithoutClip among them.
void AnimationController::RegisterOperations(eng::OperationTable<AnimationController>& ops) {
  ops.Add("OnFallDone", &AnimationController::OnFallDone);
  ops.Add("OnFallWaterDone", &AnimationController::OnFallWaterDone);
  ops.Add("AnimNormal", &AnimationController::AnimNormal);
  ops.Add("AnimIDLE", &AnimationController::AnimIDLE);
  ops.Add("CreatSmoke", &AnimationController::CreatSmoke);
}

void AnimationController::OnFallDone() {
  eng::Log("fall done");
  if (character) character->BackCheck();
  CallLater("AnimNormal", 0.5);
}

void AnimationController::OnFallWaterDone() {
  eng::Log("fallwater done");
  if (character) character->BackCheck();
  CallLater("AnimIDLE", 0.5);
}

void AnimationController::ClearLatchesAndFire(const char* trigger) {
  CharMovement* c = character.get();
  if (!c) return;
  // Only for the player: a bot getting up must not clear the latches of a button being held.
  if (c->typeChar == TypeCharacter::Human && btnCtrl) btnCtrl->ClearLatches();
  c->SetAnimation(trigger);
}

void AnimationController::AnimNormal() { ClearLatchesAndFire("fallToidle"); }

void AnimationController::AnimIDLE() { ClearLatchesAndFire("waterToidle"); }

void AnimationController::CreatSmoke() {
  if (!smoke) return;
  // The copy lives 0.2 s; the template stays for the next puff.
  auto& puff = eng::Duplicate(*smoke, &node());
  puff.SetOn(true);
  eng::Destroy(puff, 0.2);
}
