/*
 * Makes coloured PathPoint previews of the routes and marks of a road segment and returns them.
 * The first call for a road creates a "Gizmos" child and fills it; later calls find that child and
 * only collect what it holds. Some previews refer to objects the road already has, others to new
 * points made from stored positions.
 */
#include "content/WaypointPreviews.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "track/PathPoint.h"
#include "track/RaftShuttle.h"
#include "track/RoadController.h"

namespace content {

namespace {

// One colour per kind, a little see-through: the previews draw over the scene.
const eng::Vec4 kRunner{1.0f, 1.0f, 1.0f, 0.55f};
const eng::Vec4 kCheckPoint{0.15f, 1.0f, 0.3f, 0.55f};
const eng::Vec4 kWinPoint{1.0f, 0.82f, 0.1f, 0.55f};
const eng::Vec4 kLane{1.0f, 0.4f, 0.1f, 0.55f};
const eng::Vec4 kRaft{0.2f, 0.55f, 1.0f, 0.55f};
const eng::Vec4 kBotExit{0.55f, 0.9f, 1.0f, 0.55f};

// This name also marks a road as done: WaypointPreviews builds nothing when a child already bears
// it.
constexpr const char* kGizmos = "Gizmos";

PathPoint& Preview(eng::Node& gizmos, const std::string& name, const eng::Vec4& colour) {
  auto& path = eng::NewObject(name, &gizmos).AddComponent<PathPoint>();
  path.GizmosColor = colour;
  return path;
}

// The point goes under `parent`, not under the preview, because `local` is measured in that
// object's frame.
void AddPoint(PathPoint& path, eng::Node& parent, const std::string& name, const eng::Vec3& local) {
  eng::Node& p = eng::NewObject(name, &parent);
  p.SetPositionInParent(local);
  path.Waypoints.emplace_back(&p);
}

void Build(RoadController& road, eng::Node& gizmos) {
  std::vector<eng::Ref<eng::Node>> route;
  // The single waypoint is used only when the list is empty. A list holding nothing but empty
  // references gives no runner preview at all.
  if (!road.listWayPoint.empty()) {
    for (const auto& w : road.listWayPoint)
      if (w) route.push_back(w);
  } else if (road.wayPointCharac) {
    route.push_back(road.wayPointCharac);
  }
  if (!route.empty()) Preview(gizmos, "Runner", kRunner).Waypoints = route;
  if (road.checkPoint) Preview(gizmos, "CheckPoint", kCheckPoint).Waypoints = {road.checkPoint};
  if (road.winPoint) Preview(gizmos, "WinPoint", kWinPoint).Waypoints = {road.winPoint};

  for (size_t i = 0; i < road.listPathMove.size(); ++i) {
    eng::PathHolder* lane = road.listPathMove[i].get();
    // Skipped lanes leave a gap in the names: if lane 1 has no path, the previews are Lane0 and
    // Lane2.
    if (!lane || !lane->hasPath()) continue;
    PathPoint& path = Preview(gizmos, "Lane" + std::to_string(i), kLane);
    const auto& points = lane->path().points();
    for (size_t k = 0; k < points.size(); ++k) AddPoint(path, lane->node(), "LanePoint" + std::to_string(k), points[k]);
  }

  if (auto* raft = road.node().GetComponentBelow<RaftShuttle>()) {
    // The raft's two ends are placed in the frame of its parent, so the points do not travel with
    // the raft.
    eng::Node* banks = raft->node().parent();
    PathPoint& path = Preview(gizmos, "Raft", kRaft);
    AddPoint(path, *banks, "RaftFrom", raft->from);
    AddPoint(path, *banks, "RaftTo", raft->to);
  }
  // Looks at direct children only; each tagged one gets its own preview, all under the same name.
  for (const auto& child : road.node().children())
    if (child->HasTag("bo")) Preview(gizmos, "BotExit", kBotExit).Waypoints = {eng::Ref<eng::Node>(child.get())};
}

}  // namespace

// Since an existing "Gizmos" child is reused, lane or raft positions changed after the first call
// do not move the previews.
std::vector<PathPoint*> WaypointPreviews(RoadController& road) {
  eng::Node* gizmos = nullptr;
  for (const auto& child : road.node().children())
    if (child->name() == kGizmos) gizmos = child.get();
  if (!gizmos) {
    gizmos = &eng::NewObject(kGizmos, &road.node());
    Build(road, *gizmos);
  }
  std::vector<PathPoint*> out;
  for (const auto& child : gizmos->children())
    if (auto* path = child->GetComponent<PathPoint>()) out.push_back(path);
  return out;
}

}  // namespace content
