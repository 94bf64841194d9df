// The track library is the content of content/track/ put together: the
// props first (segments place them), then every car (segments name them),
// every segment template, and the level list that strings them together.
#include "content/TrackLibrary.h"

#include <algorithm>

#include "content/Settings.h"
#include "content/track/CarTemplates.h"
#include "content/track/LevelList.h"
#include "content/track/RoadTemplates.h"
#include "content/track/ShapeLists.h"
#include "platform/core/FolderLook.h"
#include "track/RoadController.h"

namespace content {

const eng::Node* TrackLibrary::FindCar(std::string_view name) const {
  for (const auto& car : carTemplates)
    if (car && car->name() == name) return car.get();
  return nullptr;
}

RoadController* TrackLibrary::Road(RoadType kind) const {
  const int k = static_cast<int>(kind);
  if (k < 1 || k > static_cast<int>(roadTemplates.size()) || !roadTemplates[static_cast<size_t>(k - 1)]) return nullptr;
  return roadTemplates[static_cast<size_t>(k - 1)]->GetComponent<RoadController>();
}

TrackLibrary TrackLibrary::Load(const std::string& dataDir) {
  TrackLibrary lib;
  const track::PropTable props = track::ReadProps(dataDir);

  track::CarTable cars;
  track::CarInfoTable carInfo;
  std::vector<std::string> carNames;
  std::string error;
  const auto carFiles = eng::FolderNames(eng::JoinPath(dataDir, "cars"), error);
  if (!carFiles) track::Fail("cars/", "cannot be read (" + error + ")");
  for (const std::string& file : *carFiles)
    if (file.size() > 5 && file.ends_with(".json")) carNames.push_back(file.substr(0, file.size() - 5));
  std::sort(carNames.begin(), carNames.end());
  for (const std::string& name : carNames) {
    auto car = track::ReadCar(dataDir, name, carInfo[name]);
    cars[name] = car;
    lib.carTemplates.push_back(car);
  }

  lib.roadTemplates.resize(kRoadTypeCount);
  std::vector<track::RoadInfo> roads(kRoadTypeCount);
  for (int kind = 1; kind <= kRoadTypeCount; ++kind) {
    // A kind without a file is fine until a level uses it; anything else in
    // its place (a folder, a dangling link) is refused by the reader.
    const std::string file = eng::JoinPath(eng::JoinPath(dataDir, "roads"), std::string(RoadTypeName(kind)) + ".json");
    if (eng::LookAt(file, false).kind == eng::PathKind::Missing) continue;
    lib.roadTemplates[static_cast<size_t>(kind - 1)] = track::ReadRoad(dataDir, kind, props, cars, carInfo,
                                                                       roads[static_cast<size_t>(kind - 1)]);
  }
  if (roads[static_cast<size_t>(RoadType::RoadEnd) - 1].hasWinPoint == false &&
      lib.roadTemplates[static_cast<size_t>(RoadType::RoadEnd) - 1])
    track::Fail("roads/RoadEnd.json", "has no \"winPoint\" (the finish of every level)");

  lib.levels = track::ReadLevels(dataDir, lib.roadTemplates, roads);
  return lib;
}

const TrackLibrary& TrackLibrary::Shared() {
  // Never freed: the process's end takes the templates with it, and freeing
  // them one by one would only make every run's exit slower.
  static const TrackLibrary& library = *new TrackLibrary(Load(DataDir()));
  return library;
}

}  // namespace content
