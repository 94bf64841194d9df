#include "content/TrackScene.h"

#include "platform/core/Engine.h"
#include "track/LevelController.h"
#include "track/RoadController.h"

namespace content {

TrackSource SourceOf(const TrackLibrary& library) {
  TrackSource source;
  source.levels = library.levels;
  source.templates.reserve(library.roadTemplates.size());
  for (const auto& road : library.roadTemplates)
    source.templates.emplace_back(road ? road->GetComponent<RoadController>() : nullptr);
  return source;
}

TrackProvider ShippedTrack() {
  return [] { return SourceOf(TrackLibrary::Shared()); };
}

LevelController& AddTrack(const TrackLibrary& library, eng::Node* parent) {
  return AddTrack(SourceOf(library), parent);
}

LevelController& AddTrack(TrackSource source, eng::Node* parent) {
  eng::Node& roads = eng::NewObject("Roads", parent);
  auto& catalogue = eng::NewObject("LevelController", parent).AddComponent<LevelController>();
  catalogue.Level = std::move(source.levels);
  catalogue.listRoadTmp = std::move(source.templates);
  catalogue.roadTransform = &roads;
  return catalogue;
}

}  // namespace content
