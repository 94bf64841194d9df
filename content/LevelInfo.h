// `--level-info N`: a level author's text report of a laid level, segment by
// segment: kind, origin, each lane's speed and car count, the traffic lights,
// and the length (PathPoint::GetLength) of every waypoint list.
#pragma once

#include <string>

namespace content {

// The report of the level the running scene has laid (its level catalogue
// and director must have started). Empty when no level is laid.
std::string LevelReport();

}  // namespace content
