#include "content/TrackScene.h"

#include "platform/core/Engine.h"
#include "track/LevelController.h"
#include "track/RoadController.h"

namespace content {

LevelController& AddTrack(const TrackLibrary& library, eng::GameObject* parent) {
  eng::GameObject& roads = eng::NewObject("Roads", parent);
  eng::GameObject& holder = eng::NewObject("LevelController", parent);
  auto& catalogue = holder.AddComponent<LevelController>();
  catalogue.Level = library.levels;
  catalogue.roadTransform = &roads;
  catalogue.listRoadTmp.reserve(library.roadTemplates.size());
  for (const auto& road : library.roadTemplates)
    catalogue.listRoadTmp.emplace_back(road ? road->GetComponent<RoadController>() : nullptr);
  return catalogue;
}

}  // namespace content
