/*
 * Turns a track library into the race scene's track. The levels and segment controllers are
 * gathered into a TrackSource, which AddTrack moves into a new LevelController placed beside a new
 * "Roads" object. Two callbacks then carry the catalogue's results to whichever director is live
 * when they run.
 */
#include "content/TrackScene.h"

#include "platform/core/Engine.h"
#include "race/GameManager.h"
#include "track/LevelController.h"
#include "track/RoadController.h"

namespace content {

TrackSource SourceOf(const TrackLibrary& library) {
  TrackSource source;
  source.levels = library.levels;
  source.templates.reserve(library.roadTemplates.size());
  // A kind without a template still adds a null entry, so index = RoadType − 1 holds here as in
  // the library.
  for (const auto& road : library.roadTemplates)
    source.templates.emplace_back(road ? road->GetComponent<RoadController>() : nullptr);
  return source;
}

TrackProvider ShippedTrack() {
  // Nothing loads until the provider is called; each call builds its own TrackSource.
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
  HandTrackToDirector(catalogue);
  return catalogue;
}

void HandTrackToDirector(LevelController& catalogue) {
  // The director is looked up when the track is built, not now: a scene
  // creates it in any order, and a reload brings a new one.
  catalogue.trackLaid = [](std::vector<eng::Ref<RoadController>> track, int numBot) {
    if (GameManager* director = GameManager::instance.get()) director->LayField(std::move(track), numBot);
  };
  catalogue.everyLevelWon = [] {
    if (GameManager* director = GameManager::instance.get()) director->ShowEveryLevelWon();
  };
}

}  // namespace content
