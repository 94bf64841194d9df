// On a runner's model: receives the fall clips' events and finishes each
// knock-down, and makes the dust puffs of the run cycle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

class CharMovement;
class ButtonControll;

class AnimationController : public eng::ComponentT<AnimationController> {
 public:
  eng::Ref<CharMovement> character;
  eng::Ref<ButtonControll> btnCtrl;
  eng::Ref<eng::Node> smoke;

  void OnFallDone();
  void OnFallWaterDone();
  void AnimNormal();
  void AnimIDLE();
  void CreatSmoke();

  static void RegisterOperations(eng::OperationTable<AnimationController>& ops);

 private:
  void ClearLatchesAndFire(const char* trigger);
};
