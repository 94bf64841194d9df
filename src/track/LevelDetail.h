// One level: a designer's label, a bot count and the track, first segment first.
#pragma once

#include <string>
#include <vector>

#include "track/RoadType.h"

struct LevelDetail {
  std::string IDLevel;
  int numBot = 0;
  std::vector<RoadType> listRoad;
  // The finishing times, in seconds, that earn three, two and one star
  // (ascending); empty: the level awards no stars.
  std::vector<float> stars{};
};

// The stars a finish in `seconds` earns on a level with these times.
int StarsFor(const std::vector<float>& stars, double seconds);
