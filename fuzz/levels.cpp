// levels.json against the shipped segment templates.
#include "content/TrackLibrary.h"
#include "content/track/LevelList.h"
#include "fuzz/FuzzFiles.h"
#include "track/RaftShuttle.h"
#include "track/RoadController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const content::TrackLibrary& shipped = content::TrackLibrary::Shared();
  // Filled on the first input and reused for the rest, because it is taken from the shipped
  // templates and not from the input.
  static const std::vector<content::track::RoadInfo> roads = [] {
    // What the level list asks of each kind, as the loader found it.
    std::vector<content::track::RoadInfo> info(shipped.roadTemplates.size());
    for (size_t k = 0; k < info.size(); ++k) {
      // Kinds count from 1 and the table from 0, so info[0] describes kind 1. A null road leaves
      // all three flags false, which tells the level reader that the kind offers none of these
      // parts.
      const RoadController* road = shipped.Road(static_cast<RoadType>(k + 1));
      info[k].hasCheckPoint = road && road->checkPoint;
      info[k].hasWinPoint = road && road->winPoint;
      info[k].hasRaft = road && road->node().GetComponentBelow<RaftShuttle>();
    }
    return info;
  }();
  fuzz::WriteFile(fuzz::Scratch() / "data/levels.json", data, size);
  try {
    content::track::ReadLevels(fuzz::DataCopy(), shipped.roadTemplates, roads);
  } catch (const content::ContentError&) {
  }
  return 0;
}
