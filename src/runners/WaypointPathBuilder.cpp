#include "runners/WaypointPathBuilder.h"

#include <algorithm>

#include "platform/path/PathHolder.h"

namespace {

// A race builds the same few paths at every load (the player's route and the
// bots' shifted copies) and again when a runner is put on it: a path is a
// matter of its points alone, so the last ones built are kept and copied.
const eng::CurvePath& BuiltPath(const std::vector<eng::Vec3>& points, bool closed) {
  struct Built {
    std::vector<eng::Vec3> points;
    bool closed;
    eng::CurvePath path;
  };
  constexpr size_t kKept = 12;
  static std::vector<Built> kept;
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i].closed == closed && kept[i].points == points) {
      // The one used last goes to the front.
      std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                  kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return kept.front().path;
    }
  if (kept.size() == kKept) kept.pop_back();
  kept.insert(kept.begin(), Built{points, closed, eng::CurvePath(points, closed, 90.0f)});
  return kept.front().path;
}

}  // namespace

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
  creator->SetLocalPath(BuiltPath(points, closedLoop));
}

eng::Node* WaypointPathBuilder::Last() const {
  for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}
