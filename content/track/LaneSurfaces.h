// The lane surfaces (asphalt, rails, kerbs, markings, zebra stripes) that the
// road loader draws along each lane's own path, so a curved lane gets a
// curved road.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/track/ShapeLists.h"
#include "platform/path/CurvePath.h"

namespace content::track {

struct LaneLook {
  float width = 1.2f;
  std::string surface = "asphalt";
  std::string edges[2] = {"none", "none"};  // towards −z, towards +z
  bool zebra = false;
};

// `crossing`: where the runners' route crosses the lane, for the zebra.
void LaneSurface(const eng::CurvePath& path, const LaneLook& look, std::optional<eng::Vec3> crossing, ShapeList& out);
// Where the runners' route (a polyline through its points) comes nearest the lane.
std::optional<eng::Vec3> RouteCrossing(const std::vector<eng::Vec3>& route, const eng::CurvePath& lane);

}  // namespace content::track
