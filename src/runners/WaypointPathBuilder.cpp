#include "runners/WaypointPathBuilder.h"

#include "platform/path/PathCreator.h"

void WaypointPathBuilder::InitWay() {
  if (waypoints.empty()) return;
  std::vector<eng::Vec3> points;
  points.reserve(waypoints.size());
  for (const auto& w : waypoints)
    if (w) points.push_back(w->position());
  if (points.empty()) return;
  auto* creator = gameObject().GetComponent<eng::PathCreator>();
  if (!creator) creator = &gameObject().AddComponent<eng::PathCreator>();
  // The waypoints' positions become the path's own points, relative to this
  // object: a path object moved sideways carries its whole path with it, even
  // when it is built again. Turned 90° about the direction, a level
  // stretch's normal points straight up.
  creator->SetLocalPath(eng::BezierPath(points, closedLoop, 90.0f));
}

eng::GameObject* WaypointPathBuilder::Last() const {
  for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}
