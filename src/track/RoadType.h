// The kinds of road segment. Kind k is built from template k − 1; what a kind
// looks like is its template's business, no code branches on it.
#pragma once

enum class RoadType : int {
  RoadCurly2Land = 1,
  RoadCurver2Land = 2,
  RoadEnd = 3,
  RoadJump1 = 4,
  RoadJump = 5,
  RoadStraigh2Lane = 6,
  RoadStraigh4Lane = 7,
  RoadTrain = 8,
  RoadUnderBridge = 9,
  RoadUprise = 10,
  WaterLane = 11,
  RoadStraigh1Lane = 12,
  RoadStraigh3Lane = 13,
  RoadTurn2Lane = 14,
  RoadCurly2Land2Way = 15,
  RoadCurver2Land2Way = 16,
  RoadStraigh2Lane2Way = 17,
  RoadStraigh3Lane2Way1 = 18,
  RoadStraigh3Lane2Way2 = 19,
  RoadStraigh3Lane2Way3 = 20,
  RoadCurly3Land1Way = 21,
  RoadCurly3Land2Way1 = 22,
  RoadCurly3Land2Way2 = 23,
  RoadCurly3Land2Way3 = 24,
  RoadCross1Land = 25,
  RoadCross2Land1Way = 26,
};

inline constexpr int kRoadTypeCount = 26;

// The kind's name as spelled in data files ("RoadStraigh2Lane"), or "" when out of range.
const char* RoadTypeName(int kind);
// The kind named `name`, or 0 when there is none.
int RoadTypeFromName(const char* name);
