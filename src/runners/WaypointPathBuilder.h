// Builds a smooth path through waypoint objects and installs it on the path
// component of the same object: once before its first frame, and again on
// every InitWay. Waypoint positions are read at the build; moving them later
// does not change the path. The positions are taken as the path's points
// relative to this object, so an object at the origin gets a path through
// them and one shifted sideways a parallel path.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

class WaypointPathBuilder : public eng::ComponentT<WaypointPathBuilder> {
 public:
  bool closedLoop = true;
  std::vector<eng::Ref<eng::Node>> waypoints;

  void OnBeforeFirstFrame() override { InitWay(); }
  void InitWay();
  // The last waypoint (the runner's destination), or nullptr.
  eng::Node* Last() const;
};
