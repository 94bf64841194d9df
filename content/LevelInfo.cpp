/*
 * Builds the text report of the raced level from the catalogue, the race director and the road
 * segments the director holds. One stream collects the whole text: a heading, then for each
 * segment its lanes, its lights and its waypoint lists. The level must be laid first, as the
 * segments are read from the running scene.
 */
#include "content/LevelInfo.h"

#include <cmath>
#include <vector>

#include "content/WaypointPreviews.h"
#include "platform/core/TextOut.h"
#include "race/GameManager.h"
#include "track/LevelController.h"
#include "track/LightTrafficController.h"
#include "track/PathPoint.h"
#include "track/RoadController.h"
#include "track/RoadType.h"

namespace content {

namespace {

// Millimetres are plenty, and whole numbers print without a tail.
std::string Num(float v) {
  eng::TextOut out;
  const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  // A small negative such as -0.0004 rounds to -0.0, which equals 0.0, so this swaps in plain zero
  // and no "-0" is printed.
  out << (r == 0.0 ? 0.0 : r);
  return out.str();
}

std::string Vec(const eng::Vec3& v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; }

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string LevelReport() {
  const LevelController* catalogue = LevelController::instance.get();
  GameManager* gm = GameManager::instance.get();
  if (!catalogue || !gm || gm->listRoadMap.empty()) return {};
  const int id = catalogue->RacedLevel();
  // The id counts from 0 and indexes the catalogue, while the report prints it from 1.
  if (id < 0 || id >= static_cast<int>(catalogue->Level.size())) return {};
  const LevelDetail& level = catalogue->Level[static_cast<size_t>(id)];

  eng::TextOut out;
  out << "level " << id + 1 << " \"" << level.IDLevel << "\": " << Plural(gm->listRoadMap.size(), "segment", "segments")
      << ", " << Plural(static_cast<size_t>(level.numBot), "bot", "bots") << "\n";
  out << "(waypoint lists: length is GetLength, the closed polyline through the points in the xy plane;\n"
         " in 3D is the open polyline through them as laid)\n";
  for (size_t s = 0; s < gm->listRoadMap.size(); ++s) {
    RoadController* road = gm->listRoadMap[s].get();
    // An empty slot is skipped but still uses up its number, so the printed numbers match
    // positions in listRoadMap.
    if (!road) continue;
    out << "segment " << s + 1 << ": " << RoadTypeName(static_cast<int>(road->roadType)) << ", origin "
        << Vec(road->node().position()) << "\n";
    for (size_t i = 0; i < road->listIDCar.size(); ++i) {
      const auto& cars = road->listIDCar[i].listIDCarPerLand;
      // The car lists decide how many lanes are printed; a lane without a speed entry shows 0.
      const float speed = i < road->listSpeedLane.size() ? road->listSpeedLane[i] : 0.0f;
      // Only the first car id's sign is looked at, so a lane is expected not to mix signs.
      const bool backwards = !cars.empty() && cars.front() < 0;
      out << "  lane " << i + 1 << ": speed " << Num(speed) << ", " << Plural(cars.size(), "car", "cars")
          << (backwards ? " (backwards)" : "");
      if (i < road->listPathMove.size() && road->listPathMove[i])
        out << ", path " << Num(road->listPathMove[i]->length()) << " long";
      out << "\n";
    }
    std::vector<LightTrafficController*> lights;
    road->node().GetComponentsBelow(lights);
    for (size_t i = 0; i < lights.size(); ++i)
      out << "  light " << i + 1 << ": green " << Num(lights[i]->timeGreen) << " s, yellow "
          << Num(lights[i]->timeYellow) << " s, red " << Num(lights[i]->timeRed) << " s, at "
          << Vec(lights[i]->node().position()) << "\n";
    for (const PathPoint* list : WaypointPreviews(*road)) {
      float open3d = 0.0f;
      // Sums the legs between neighbours, so (0,0,0), (3,4,0), (3,4,12) gives 5 + 12 = 17. A null
      // point drops both legs touching it, and fewer than two points give 0.
      for (size_t k = 1; k < list->Waypoints.size(); ++k)
        if (list->Waypoints[k] && list->Waypoints[k - 1])
          open3d += glm::distance(list->Waypoints[k]->position(), list->Waypoints[k - 1]->position());
      out << "  " << list->node().name() << ": " << Plural(list->Waypoints.size(), "point", "points") << ", length "
          << Num(list->GetLength()) << ", in 3D " << Num(open3d) << "\n";
    }
  }
  return out.str();
}

}  // namespace content
