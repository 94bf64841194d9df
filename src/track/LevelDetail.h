// One level: a designer's label, a bot count and the track, first segment first.
#pragma once

#include <string>
#include <vector>

#include "track/RoadType.h"

struct LevelDetail {
  std::string IDLevel;
  int numBot = 0;
  std::vector<RoadType> listRoad;
};
