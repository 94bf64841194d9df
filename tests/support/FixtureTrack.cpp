/*
 * Builds two road templates, one straight and one end, and serves them as the content a race scene
 * is made from. Shared() makes them on first use and holds them for the life of the program, so
 * each source from FixtureTrack() refers to the same pair while its list of levels is made anew.
 * FixtureRace() wraps that provider in harness options.
 */
#include "support/FixtureTrack.h"

#include "platform/core/Engine.h"
#include "track/RoadController.h"

namespace test {

namespace {

eng::Node& Point(eng::Node& parent, const char* name, eng::Vec3 at) {
  auto& p = eng::AddTemplateChild(parent, name);
  p.SetPositionInParent(at);
  return p;
}

struct Templates {
  std::shared_ptr<eng::Node> straight, end;
  Templates() {
    straight = eng::MakeTemplate("FixtureStraight");
    auto& road = straight->AddComponent<RoadController>();
    road.roadType = RoadType::RoadStraigh1Lane;
    road.checkPoint = &Point(*straight, "CheckPoint", {0, 0, -2});
    road.listWayPoint = {&Point(*straight, "Way0", {0, 0, 0}), &Point(*straight, "Way1", {0, 0, 2.5f})};
    road.carContain = &Point(*straight, "Cars", {0, 0, 0});

    end = eng::MakeTemplate("FixtureEnd");
    auto& last = end->AddComponent<RoadController>();
    last.roadType = RoadType::RoadEnd;
    last.checkPoint = &Point(*end, "CheckPoint", {0, 0, -2});
    last.winPoint = &Point(*end, "WinPoint", {0, 0, 2});
    last.carContain = &Point(*end, "Cars", {0, 0, 0});
  }
};

const Templates& Shared() {
  static const Templates t;
  return t;
}

}  // namespace

content::TrackProvider FixtureTrack() {
  return [] {
    const Templates& t = Shared();
    content::TrackSource source;
    // Fills one slot per road type, in order from 1, so a type's template stands at its number
    // minus one. Types other than RoadEnd share the straight template, which is enough for levels
    // that name only two types.
    for (int kind = 1; kind <= kRoadTypeCount; ++kind) {
      auto& tpl = kind == static_cast<int>(RoadType::RoadEnd) ? t.end : t.straight;
      source.templates.emplace_back(tpl->GetComponent<RoadController>());
    }
    source.levels = {
        {"L1", 1, {RoadType::RoadStraigh1Lane, RoadType::RoadEnd}},
        {"L2", 4, {RoadType::RoadStraigh1Lane, RoadType::RoadStraigh1Lane, RoadType::RoadEnd}},
        {"L3", 0, {RoadType::RoadEnd}},
    };
    return source;
  };
}

Harness::Options FixtureRace() {
  Harness::Options o;
  o.loadRaceScene = true;
  o.track = FixtureTrack();
  o.returningPlayer = "Rowan";
  return o;
}

}  // namespace test
