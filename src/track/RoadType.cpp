/*
 * Translates road kinds to names and back through one table, whose order must match the RoadType
 * values.
 */
#include "track/RoadType.h"

#include <cstring>

namespace {
// Index k − 1 holds the name of kind k, spelled as the level data spells it.
constexpr const char* kNames[kRoadTypeCount] = {
    "RoadCurly2Land",
    "RoadCurver2Land",
    "RoadEnd",
    "RoadJump1",
    "RoadJump",
    "RoadStraigh2Lane",
    "RoadStraigh4Lane",
    "RoadTrain",
    "RoadUnderBridge",
    "RoadUprise",
    "WaterLane",
    "RoadStraigh1Lane",
    "RoadStraigh3Lane",
    "RoadTurn2Lane",
    "RoadCurly2Land2Way",
    "RoadCurver2Land2Way",
    "RoadStraigh2Lane2Way",
    "RoadStraigh3Lane2Way1",
    "RoadStraigh3Lane2Way2",
    "RoadStraigh3Lane2Way3",
    "RoadCurly3Land1Way",
    "RoadCurly3Land2Way1",
    "RoadCurly3Land2Way2",
    "RoadCurly3Land2Way3",
    "RoadCross1Land",
    "RoadCross2Land1Way",
};
}  // namespace

const char* RoadTypeName(int kind) {
  if (kind < 1 || kind > kRoadTypeCount) return "";
  // Kinds start at 1, so kind 3 reads entry 2, "RoadEnd", and 0 stays free to mean no kind.
  return kNames[kind - 1];
}

int RoadTypeFromName(const char* name) {
  // strcmp may not be given a null pointer.
  if (!name) return 0;
  // The match is exact, case included: "roadend" runs through the whole table and gives 0.
  for (int k = 1; k <= kRoadTypeCount; ++k)
    if (std::strcmp(kNames[k - 1], name) == 0) return k;
  return 0;
}
