// The waypoint lists of a laid segment as PathPoint previews, for level
// authors: the runners' route, the checkpoint, the finish, every lane path
// and the raft's stops, each on its own object named after its kind and
// drawn in the kind's colour. Built on demand (the gizmo painter, the level
// report), never in a normal run.
#pragma once

#include <vector>

class PathPoint;
class RoadController;

namespace content {

// The segment's previews, made on first use under a "Gizmos" child of the
// segment, in a fixed order: Runner, CheckPoint, WinPoint, Lane0…, Raft,
// BotExit; a kind the segment does not have is left out. Lane and raft
// points are objects under the lane or the segment, so they move with it.
std::vector<PathPoint*> WaypointPreviews(RoadController& road);

}  // namespace content
