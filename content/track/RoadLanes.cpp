// A segment's lanes and their traffic. Cars enter a lane one interval apart
// and keep that spacing; on a looping lane they must also fit the loop
// without meeting, and every gap must leave a runner time to cross.
#include <algorithm>
#include <cmath>
#include <set>

#include "content/track/LaneSurfaces.h"
#include "content/track/RoadTemplates.h"
#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "track/RoadController.h"

namespace content::track {

using eng::Vec3;

namespace {

constexpr float kMinCrossingSeconds = 0.75f;  // the least time a runner gets between two cars
constexpr float kRunnerWidth = 0.5f;
constexpr int kMaxLanePoints = 64;
constexpr int kMaxLaneCars = 64;

// Zero speed is refused here, which CheckSpacing relies on when it divides by the speed. The
// path's points and the car numbers are only counted by this table; their values are checked one
// by one as they are read.
const Schema kLaneFields = {
    {"path", Kind::List, Between(2, kMaxLanePoints), Need::Required, "two points or more, in the segment's space"},
    {"speed", Kind::Number, Above(0.0, kMaxSpeed), Need::Required},
    {"cars", Kind::List, Between(0, kMaxLaneCars)},
    {"width", Kind::Number, Above(0.0, 50.0)},
    {"surface", Kind::Text},
    {"edges", Kind::List},
    {"zebra", Kind::Flag},
};

const Field kPathPoint = {"path", Kind::Point, Within(kMaxCoordinate)};

// Width and surface fall back to 1.2 and asphalt. Without "edges" the look keeps whatever edges
// LaneLook starts with; with it, both must be given, index 0 for the side towards -z and index 1
// for the side towards +z.
LaneLook ReadLook(const Json& lane, const std::string& file, const std::string& entry) {
  LaneLook look;
  look.width = NumberOr(lane, "width", 1.2f);
  look.surface = TextOr(lane, "surface", "asphalt");
  if (look.surface != "asphalt" && look.surface != "rails" && look.surface != "none")
    Fail(file, entry + ": unknown surface " + Quoted(look.surface) + " (asphalt, rails or none)");
  if (lane.has("edges")) {
    const Json& e = lane["edges"];
    if (e.size() != 2 || !e[0].isText() || !e[1].isText())
      Fail(file, entry + " \"edges\" must be two edge kinds [towards -z, towards +z]");
    for (int k = 0; k < 2; ++k) {
      look.edges[k] = e[static_cast<size_t>(k)].text();
      static const std::set<std::string> kinds = {"none", "kerb", "dashed", "solid", "double"};
      if (!kinds.count(look.edges[k]))
        Fail(file, entry + ": unknown edge " + Quoted(look.edges[k]) + " (none, kerb, dashed, solid or double)");
    }
  }
  look.zebra = FlagOr(lane, "zebra");
  return look;
}

// Car n is entry |n| of "listCarTemp"; the sign gives the lane's direction.
ListIDCar ReadCarNumbers(const Json& lane, int count, const std::string& file, const std::string& entry) {
  // An empty or absent "cars" list gives an empty result, which is a lane without traffic.
  ListIDCar ids;
  const Json& numbers = ListOr(lane, "cars");
  int sign = 0;
  int signedFirst = 0;
  for (size_t k = 0; k < numbers.size(); ++k) {
    // Checked as the JSON number it is: 4294967297 must not pass as car 1,
    // nor the smallest int slip past a sign flip.
    const double v = numbers[k].isNumber() ? numbers[k].number() : 0.5;
    // An entry that is not a number was replaced by 0.5 above, which is not whole, so text or a
    // list is turned down here too.
    if (v != std::floor(v)) Fail(file, entry + ": car " + std::to_string(k + 1) + " must be a whole number");
    // With three templates, -3 passes and 4 fails. With no templates at all, every number fails.
    if (v == 0 || std::abs(v) > count)
      Fail(file, entry + ": car number " + Num(v) + " is not one of 1 … " + std::to_string(count) + " or -1 … -" +
                     std::to_string(count) + " (the entries of \"listCarTemp\")");
    // The range check has already bounded v by an int count, so the cast loses nothing.
    const int n = static_cast<int>(v);
    const int s = n > 0 ? 1 : -1;
    // A sign of 0 means no car has been read yet. The first number sets the lane's direction and
    // is kept for the message should a later one disagree.
    if (sign == 0) {
      sign = s;
      signedFirst = n;
    } else if (s != sign) {
      Fail(file, entry + " mixes car numbers " + std::to_string(signedFirst) + " and " + std::to_string(n) +
                     " (one sign per lane)");
    }
    ids.listIDCarPerLand.push_back(n);
  }
  return ids;
}

// Spacing is measured from car centre to car centre: 2 s between cars at speed 3 puts them 6 units
// apart. Fails on the first pair that leaves too little time.
void CheckSpacing(const ListIDCar& ids, const std::vector<const CarInfo*>& carOfTemp, float spacing, float speed,
                  const eng::CurvePath& path, const std::string& file, const std::string& entry) {
  const size_t n = ids.listIDCarPerLand.size();
  // Drops the direction sign and turns the number from 1 into an index from 0, so -3 reads entry
  // 2. ReadCarNumbers must have run first, as it keeps the index in range.
  auto carOf = [&](size_t k) -> const CarInfo& {
    return *carOfTemp[static_cast<size_t>(std::abs(ids.listIDCarPerLand[k])) - 1];
  };
  // The lane counts as a loop only if it has cars and each of them has endOfPath 0; one car with
  // another value makes it a plain line.
  bool wraps = n > 0;
  for (size_t k = 0; k < n; ++k)
    if (carOf(k).endOfPath != 0) wraps = false;
  // Five cars 6 apart need 30 units. The small allowance lets a loop that is filled exactly pass
  // despite rounding.
  if (wraps && static_cast<float>(n) * spacing > path.length() + 1e-3f)
    Fail(file, entry + ": " + std::to_string(n) + " cars " + Num(spacing) + " apart need " +
                   Num(static_cast<float>(n) * spacing) + " units of path but the path is " + Num(path.length()) +
                   " long (they would meet after the wrap)");
  // A loop has as many gaps as cars, a line one fewer. The test for n > 0 matters because n is
  // unsigned and 0 - 1 would wrap to a huge count.
  const size_t pairs = wraps ? n : (n > 0 ? n - 1 : 0);
  for (size_t k = 0; k < pairs; ++k) {
    // A lone car on a loop follows itself, with the whole path as its distance. With three cars 6
    // apart on a path of 20, the last gap is 20 - 12 = 8.
    const size_t next = (k + 1) % n;
    // The last car of a loop is followed by the first one coming round again.
    const float ahead = k + 1 < n ? spacing : path.length() - spacing * static_cast<float>(n - 1);
    // Half of each car and the runner's width come off the distance. Cars 2 and 3 long set 6 apart
    // leave 6 - 2.5 - 0.5 = 3 units, which at speed 3 is 1 s and passes.
    const float gap = ahead - 0.5f * (carOf(k).length + carOf(next).length) - kRunnerWidth;
    if (gap / speed < kMinCrossingSeconds)
      Fail(file, entry + ": cars " + std::to_string(k + 1) + " and " + std::to_string(next + 1) + " leave " +
                     Num(std::max(gap, 0.0f) / speed) + " s to cross between them, a runner needs " +
                     Num(kMinCrossingSeconds) + " s (space them out)");
  }
}

}  // namespace

// Reads disRoadBefore and timePerTurnCar from `road`, so the caller must set them first, and
// `route` must already hold the runners' points.
void ReadLanes(const Json& j, const std::string& file, float half, const std::vector<Vec3>& route, const CarTable& cars,
               const CarInfoTable& carInfo, eng::Node& root, RoadController& road, ShapeList& look) {
  const Json& temps = ListOr(j, "listCarTemp");
  std::vector<const CarInfo*> carOfTemp;
  for (size_t i = 0; i < temps.size(); ++i) {
    if (!temps[i].isText()) Fail(file, Entry("listCarTemp", i) + " must be a car template name");
    const std::string carName = temps[i].text();
    auto it = cars.find(carName);
    if (it == cars.end())
      Fail(file, Entry("listCarTemp", i) + ": unknown car template " + Quoted(carName) + " (no cars/" + Cut(carName) +
                     ".json)");
    road.listCarTemp.emplace_back(it->second.get());
    // Kept in step with road.listCarTemp, so one car number finds both the template and its
    // measurements. `at` throws if carInfo lacks a name that `cars` has.
    carOfTemp.push_back(&carInfo.at(carName));
  }
  road.carContain = &eng::AddTemplateChild(root, "Cars");

  const Json& lanes = ListOr(j, "lanes");
  for (size_t i = 0; i < lanes.size(); ++i) {
    const Json& lane = lanes[i];
    const std::string entry = Entry("lane", i);
    Check(lane, kLaneFields, file, entry);
    std::vector<Vec3> points;
    for (size_t k = 0; k < lane["path"].size(); ++k) {
      const std::string what = entry + " path point " + std::to_string(k + 1);
      CheckValue(lane["path"][k], kPathPoint, file, what);
      points.push_back(PointOf(lane["path"][k]));
      // A car knocks runners down on its own segment, whose checkpoint they go back to.
      if (std::abs(points.back().z) > half + 0.01f)
        Fail(file, what + " at z " + Num(points.back().z) + " lies outside the segment, which spans z " + Num(-half) +
                       " … " + Num(half) + " for disRoadBefore " + Num(road.disRoadBefore));
    }
    const float speed = NumberOr(lane, "speed", 0.0f);
    // Halves are exact in floating point, so the comparison needs no tolerance: 2.5 doubles to 5
    // and passes, 2.3 doubles to 4.6 and fails.
    if (speed * 2.0f != std::floor(speed * 2.0f))
      Fail(file, entry + ": speed " + Num(speed) +
                     " must be a multiple of 0.5 above 0 (a stopping lane's steps end exactly on 0)");
    const LaneLook laneLook = ReadLook(lane, file, entry);
    const ListIDCar ids = ReadCarNumbers(lane, static_cast<int>(carOfTemp.size()), file, entry);

    // The same curve is measured for spacing, handed to the PathHolder and drawn as the surface,
    // so the length that was checked is the length in use.
    const eng::CurvePath path(points, false, 90.0f);
    CheckSpacing(ids, carOfTemp, road.timePerTurnCar * speed, speed, path, file, entry);

    auto& laneObject = eng::AddTemplateChild(root, "Lane" + std::to_string(i));
    auto& creator = laneObject.AddComponent<eng::PathHolder>();
    creator.SetLocalPath(path);
    // These three lists get one entry each per lane, so an index means the same lane in all of
    // them.
    road.listIDCar.push_back(ids);
    road.listPathMove.emplace_back(&creator);
    road.listSpeedLane.push_back(speed);
    LaneSurface(path, laneLook, RouteCrossing(route, path), look);
  }
}

}  // namespace content::track
