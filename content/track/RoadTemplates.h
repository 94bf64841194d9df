// roads/ROADTYPENAME.json: one segment template per road kind. The root
// carries the RoadController; below it sit the runner points, the lanes,
// the volumes, the raft, the finish and one "Visual" child with every shape.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/track/CarTemplates.h"
#include "content/track/ShapeLists.h"
#include "platform/core/Node.h"

class RoadController;

namespace content::track {

// What the level list needs to know of a segment.
struct RoadInfo {
  bool hasCheckPoint = false;
  bool hasRaft = false;
  bool hasWinPoint = false;
};

using CarTable = std::map<std::string, std::shared_ptr<eng::Node>>;
using CarInfoTable = std::map<std::string, CarInfo>;

std::shared_ptr<eng::Node> ReadRoad(const std::string& dir, int kind, const PropTable& props, const CarTable& cars,
                                    const CarInfoTable& carInfo, RoadInfo& info);

// The lanes of one segment ("listCarTemp" and "lanes"): a PathHolder child
// per lane, the traffic checked against the time a runner needs to cross,
// and the lane surfaces added to `look`.
void ReadLanes(const Json& j, const std::string& file, float half, const std::vector<eng::Vec3>& route,
               const CarTable& cars, const CarInfoTable& carInfo, eng::Node& root, RoadController& road,
               ShapeList& look);

}  // namespace content::track
