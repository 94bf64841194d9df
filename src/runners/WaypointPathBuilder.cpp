#include "runners/WaypointPathBuilder.h"

#include "platform/path/PathHolder.h"

void WaypointPathBuilder::InitWay() {
  if (waypoints.empty()) return;
  std::vector<eng::Vec3> points;
  points.reserve(waypoints.size());
  for (const auto& w : waypoints)
    if (w) points.push_back(w->position());
  if (points.empty()) return;
  auto* creator = node().GetComponent<eng::PathHolder>();
  if (!creator) creator = &node().AddComponent<eng::PathHolder>();
  // The waypoints' positions become the path's own points, relative to this
  // object: a path object moved sideways carries its whole path with it, even
  // when it is built again. Turned 90° about the direction, a level
  // stretch's normal points straight up.
  creator->SetLocalPath(eng::CurvePath(points, closedLoop, 90.0f));
}

eng::Node* WaypointPathBuilder::Last() const {
  for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}
