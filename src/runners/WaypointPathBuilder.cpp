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
  // Turned 90° about the direction, a level stretch's normal points straight up.
  // The points go in as the object's own coordinates: a path object lies at
  // the origin when it is built, and a bot's copy, shifted sideways after
  // its build, keeps its whole curve shifted when its start step builds it
  // again.
  creator->SetLocalPath(eng::BezierPath(points, closedLoop, 90.0f));
}

eng::GameObject* WaypointPathBuilder::Last() const {
  for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}
