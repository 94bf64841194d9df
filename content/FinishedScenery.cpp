/*
 * Switching the component on copies the catalogue's finish segment once under a new root, and the
 * remembered root makes later switch-ons return early.
 */
#include "content/FinishedScenery.h"

#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "race/GameManager.h"
#include "track/LevelController.h"
#include "track/RoadController.h"
#include "track/RoadType.h"

namespace content {

void CopyLooks(const eng::Node& from, eng::Node& to) {
  for (const eng::Visual* v : from.GetComponents<eng::Visual>()) to.AddComponent<eng::Visual>(*v);
  for (const auto& child : from.children()) {
    eng::Node& copy = eng::NewObject(child->name(), &to);
    copy.SetPlacementInParent(child->positionInParent(), child->rotationInParent());
    copy.SetScaleInParent(child->scaleInParent());
    copy.SetOn(child->isOn());
    CopyLooks(*child, copy);
  }
}

}  // namespace content

void FinishedScenery::OnSwitchOn() {
  if (built_) return;
  // Only over an empty world: with a track laid there is scenery enough.
  const GameManager* director = GameManager::instance.get();
  if (!director || !director->listRoadMap.empty()) return;
  const LevelController* catalogue = LevelController::instance.get();
  // The list is indexed by road type less one; a RoadEnd of 0 would wrap to a huge index, which
  // the size check refuses.
  const size_t end = static_cast<size_t>(RoadType::RoadEnd) - 1;
  if (!catalogue || end >= catalogue->listRoadTmp.size() || !catalogue->listRoadTmp[end]) return;
  eng::Node& root = eng::NewObject("FinishedScenery");
  root.SetPosition(at);
  // The segment's own placement is not copied, only its children's, so the root stays at `at`.
  content::CopyLooks(catalogue->listRoadTmp[end]->node(), root);
  built_ = &root;
}
