/*
 * Builds one road segment as a tree of nodes from its JSON file. ReadRoad checks the top-level
 * fields and sets the controller's distance and timing, then runs the steps of Segment over shared
 * state. The runner points come first, because they fill the route that the lane surfaces and the
 * footpath are drawn from. The lanes add their surfaces to a shape list that the ground step later
 * joins to its own shapes. The flags in RoadInfo decide whether a checkpoint is compulsory and
 * also go back to the caller. A broken rule ends in Fail, and the code after each check relies on
 * that.
 */
#include "content/track/RoadTemplates.h"

#include <cmath>

#include "content/FireworkShow.h"
#include "content/RunnerModel.h"
#include "content/track/TrafficLights.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"
#include "platform/physics/HitBox.h"
#include "track/Bystander.h"
#include "track/RaftShuttle.h"
#include "track/RoadController.h"
#include "track/RoadType.h"

namespace content::track {

using eng::Vec3;
using eng::Vec4;

namespace {

// A segment reaches d / 1.7 past its origin and goes once every racer is 10
// past it: it must not go while a runner knocked down on it (a car's body
// reaches half a lane past the segment) still needs its checkpoint.
constexpr double kMaxDisRoadBefore = 15.0;
// Gives the half length of a segment: the default disRoadBefore of 5 reaches 5 / 1.7 = 2.94 each
// way, and the limit of 15 reaches 8.82, still short of 10.
constexpr float kSpacingDivisor = 1.7f;  // of the track assembly
constexpr double kMaxEntries = 256;      // of a segment's lists of points and volumes

const Range kPlace = Within(kMaxCoordinate);
const Range kExtent = Above(0.0, kMaxSize);
const Range kEntries = Between(0, kMaxEntries);

// Checks only the top level; the entries of lists and the fields of inner objects are checked by
// the step that reads them. "ground" and "scenery" have no limit on entries here because
// ReadGround limits the shapes they make.
const Schema kRoadFields = {
    {"roadType", Kind::Text},
    {"disRoadBefore", Kind::Number, Above(0.0, kMaxDisRoadBefore), Need::Optional,
     "a longer segment could be removed under a runner still on it"},
    {"timePerTurnCar", Kind::Number, Above(0.0, kMaxSeconds), Need::Optional, "seconds"},
    {"listCarTemp", Kind::List, kEntries},
    {"lanes", Kind::List, kEntries},
    {"checkPoint", Kind::Point, kPlace},
    {"wayPointCharac", Kind::Point, kPlace},
    {"listWayPoint", Kind::List, kEntries},
    {"winPoint", Kind::Point, kPlace},
    {"triggers", Kind::List, kEntries},
    {"solids", Kind::List, kEntries},
    {"raft", Kind::Object},
    {"bo", Kind::Point, kPlace},
    {"fireworks", Kind::List, kEntries},
    {"bystanders", Kind::List, kEntries},
    {"base", Kind::Object},
    {"route", Kind::Object},
    {"ground", Kind::List},
    {"scenery", Kind::List},
    {"lights", Kind::List, kEntries},
};

// "listWayPoint" holds bare points, not objects, so each entry is checked against this single
// field instead of a schema.
const Field kWayPoint = {"listWayPoint", Kind::Point, kPlace};

// Shared by triggers and solids. The tag is any text here, since the tags allowed differ between
// the two.
const Schema kVolumeFields = {
    {"tag", Kind::Text, {}, Need::Required},
    {"center", Kind::Point, kPlace, Need::Required},
    {"size", Kind::Point, kExtent, Need::Required},
};

const Schema kRaftFields = {
    {"from", Kind::Point, kPlace, Need::Required},
    {"to", Kind::Point, kPlace, Need::Required},
    {"speed", Kind::Number, Above(0.0, kMaxSpeed), Need::Required},
    {"wait", Kind::Number, Between(0.0, kMaxSeconds)},
    {"collider", Kind::Object, {}, Need::Required, "the deck runners stand on"},
    {"prop", Kind::Text, {}, Need::Required},
};

const Schema kDeckFields = {
    {"center", Kind::Point, kPlace, Need::Required},
    {"size", Kind::Point, kExtent, Need::Required},
};

const Schema kFireworkFields = {
    {"at", Kind::Point, kPlace, Need::Required},
    {"prop", Kind::Text, {}, Need::Required},
    {"scale", Kind::Scale, Above(0.0, kMaxScale)},
};

const Schema kBystanderFields = {
    {"at", Kind::Point, kPlace, Need::Required},
    {"yaw", Kind::Number, Within(kMaxDegrees)},
    {"prop", Kind::Text, {}, Need::Required},
};

const Schema kBaseFields = {
    {"color", Kind::Colour},
    {"halfWidth", Kind::Number, kExtent},
};

const Schema kRouteFields = {
    {"color", Kind::Colour},
    {"width", Kind::Number, Above(0.0, 50.0)},
};

// The position is in the parent's space. Names need not be unique: two jump volumes both become
// children called "Jump".
eng::Node& Point(eng::Node& root, const std::string& name, const Vec3& at) {
  auto& o = eng::AddTemplateChild(root, name);
  o.SetPositionInParent(at);
  return o;
}

// One segment's file while it is read: the parts below share it.
struct Segment {
  // The references point at locals and arguments of ReadRoad, so a Segment must not outlive that
  // call.
  const Json& j;
  const std::string& file;
  const PropTable& props;
  eng::Node& root;
  RoadController& road;
  RoadInfo& info;
  float half;               // the segment spans z −half … half
  std::vector<Vec3> route;  // the runners' points through it, in its space
  ShapeList look;

  // A point of the runners' route: inside the segment.
  Vec3 RunnerPoint(const Json& v, const std::string& what) {
    // Besides checking the point, this adds it to the route, so the order of the calls is the
    // order in which the path is drawn. With the default half of 2.94, z 2.95 passes and z 3
    // fails.
    const Vec3 p = PointOf(v);
    if (std::abs(p.z) > half + 0.01f)
      Fail(file, what + " at z " + Num(p.z) + " lies outside the segment, which spans z " + Num(-half) + " … " +
                     Num(half) + " for disRoadBefore " + Num(road.disRoadBefore));
    route.push_back(p);
    return p;
  }

  // Fills the route in running order: checkpoint, way points, then the win point. Must run before
  // ReadLanes and ReadGround, which read it.
  void ReadRunnerPoints() {
    if (j.has("checkPoint")) {
      const Vec3 p = RunnerPoint(j["checkPoint"], "\"checkPoint\"");
      if (std::abs(p.x) > 1e-4f)
        Fail(file, "\"checkPoint\" must be at x 0 (the segment is placed under the previous segment's way out)");
      road.checkPoint = &Point(root, "CheckPoint", p);
      info.hasCheckPoint = true;
    }
    const Json& listWayPoint = ListOr(j, "listWayPoint");
    for (size_t i = 0; i < listWayPoint.size(); ++i) {
      const std::string entry = Entry("listWayPoint", i);
      CheckValue(listWayPoint[i], kWayPoint, file, entry);
      road.listWayPoint.emplace_back(&Point(root, "WayPoint" + std::to_string(i), RunnerPoint(listWayPoint[i], entry)));
    }
    if (j.has("wayPointCharac")) {
      const Vec3 p = PointOf(j["wayPointCharac"]);
      // A single way point belongs to the route only when there is no list. Beside a list it still
      // gets its node, but it is neither drawn through nor held to the segment's length.
      if (listWayPoint.empty()) RunnerPoint(j["wayPointCharac"], "\"wayPointCharac\"");
      road.wayPointCharac = &Point(root, "WayPoint", p);
    }
    if (j.has("winPoint")) {
      road.winPoint = &Point(root, "WinPoint", RunnerPoint(j["winPoint"], "\"winPoint\""));
      info.hasWinPoint = true;
    }
    // A checkpoint alone is not enough, as it is not one of the points counted here.
    if (!road.wayPointCharac && road.listWayPoint.empty() && !road.winPoint)
      Fail(file, "has no runner waypoint (\"wayPointCharac\", \"listWayPoint\" or \"winPoint\")");
  }

  // Jump and landing volumes, then the water; true when there is water.
  bool ReadVolumes() {
    // The tag serves as both the node's name and its tag. Triggers are not held to the segment's
    // length, unlike the water below.
    const Json& triggers = ListOr(j, "triggers");
    for (size_t i = 0; i < triggers.size(); ++i) {
      const std::string entry = Entry("trigger", i);
      Check(triggers[i], kVolumeFields, file, entry);
      const std::string tag = TextOr(triggers[i], "tag");
      if (tag != "Jump" && tag != "Jump1" && tag != "Floor")
        Fail(file, entry + ": tag " + Quoted(tag) + " is not a trigger volume (Jump, Jump1 or Floor)");
      auto& o = Point(root, tag, PointOr(triggers[i], "center"));
      o.SetTag(tag);
      auto& box = o.AddComponent<eng::HitBox>();
      box.size = PointOr(triggers[i], "size");
      // Marks the box as a sensor; the water boxes further down leave this at its default.
      box.isSensor = true;
    }
    bool water = false;
    const Json& solids = ListOr(j, "solids");
    for (size_t i = 0; i < solids.size(); ++i) {
      const std::string entry = Entry("solid", i);
      Check(solids[i], kVolumeFields, file, entry);
      const std::string tag = TextOr(solids[i], "tag");
      if (tag != "Water")
        Fail(file, entry + ": tag " + Quoted(tag) + " is not a segment body (Water; cars bring their own)");
      const Vec3 centre = PointOr(solids[i], "center");
      const Vec3 size = PointOr(solids[i], "size");
      // Tests the far edge along z only, so water may be as wide in x as it likes. With half 2.94,
      // a centre at 1.5 and a size of 2 reach 2.5 and pass; a size of 3 reaches 3 and fails.
      if (std::abs(centre.z) + size.z * 0.5f > half + 0.01f)
        Fail(file, entry + " reaches out of the segment, which spans z " + Num(-half) + " … " + Num(half) +
                       " for disRoadBefore " + Num(road.disRoadBefore) + " (a runner falls in on its own segment)");
      auto& o = Point(root, tag, centre);
      o.SetTag(tag);
      o.AddComponent<eng::HitBox>().size = size;
      water = true;
    }
    return water;
  }

  // The raft: a "Raft" body on a carrier that shuttles between the banks.
  void ReadRaft() {
    if (!j.has("raft")) return;
    const Json& r = j["raft"];
    const std::string entry = "\"raft\"";
    Check(r, kRaftFields, file, entry);
    // Only the presence of "bo" is tested here; ReadRoad makes its node after this step.
    if (!j.has("bo")) Fail(file, "has a raft but no \"bo\" point (where bots get off it)");
    Check(r["collider"], kDeckFields, file, entry + " \"collider\"");
    // Two nodes: the carrier has the RaftShuttle, and the body below it has the tag, the hit box
    // and the shapes. Deck and look are placed relative to the body and so follow the carrier.
    auto& carrier = eng::AddTemplateChild(root, "RaftCarrier");
    auto& shuttle = carrier.AddComponent<RaftShuttle>();
    shuttle.from = PointOr(r, "from");
    shuttle.to = PointOr(r, "to");
    shuttle.speed = NumberOr(r, "speed", 1.0f);
    shuttle.wait = NumberOr(r, "wait", 2.0f);
    // Puts the carrier at the start bank already in the template, matching the shuttle's own
    // `from`.
    carrier.SetPositionInParent(shuttle.from);
    auto& body = eng::AddTemplateChild(carrier, "Raft");
    body.SetTag("Raft");
    auto& deck = body.AddComponent<eng::HitBox>();
    deck.center = PointOr(r["collider"], "center");
    deck.size = PointOr(r["collider"], "size");
    ShapeList raftLook;
    // Placed with no offset, turn or scaling, so the prop's shapes keep their own coordinates, now
    // relative to the raft body.
    PlaceProp(Prop(props, TextOr(r, "prop"), file, entry), Vec3(0.0f), 0.0f, Vec3(1.0f), file, raftLook);
    AddShapes(body, raftLook);
    // ReadRoad reads this flag afterwards: a raft makes a checkpoint compulsory.
    info.hasRaft = true;
  }

  // The finish: fireworks (small until the finish blows them up) and bystanders.
  void ReadFinish() {
    const Json& fireworks = ListOr(j, "fireworks");
    for (size_t i = 0; i < fireworks.size(); ++i) {
      const std::string entry = Entry("firework", i);
      Check(fireworks[i], kFireworkFields, file, entry);
      auto& o = Point(root, "FireWork" + std::to_string(i), PointOr(fireworks[i], "at"));
      o.SetTag("fireWork");
      // The node is scaled, not the shapes, so changing the node's scale later resizes the whole
      // burst. The default is 0.15 of full size.
      o.SetScaleInParent(ScaleOr(fireworks[i], "scale", 0.15f));
      ShapeList burst;
      PlaceProp(Prop(props, TextOr(fireworks[i], "prop"), file, entry), Vec3(0.0f), 0.0f, Vec3(1.0f), file, burst);
      AddShapes(o, burst);
      // Each a little later than the one before: a show, not one pop.
      o.AddComponent<FireworkShow>().delaySeconds = 0.35f * static_cast<float>(i);
    }
    const Json& bystanders = ListOr(j, "bystanders");
    for (size_t i = 0; i < bystanders.size(); ++i) {
      const std::string entry = Entry("bystander", i);
      Check(bystanders[i], kBystanderFields, file, entry);
      auto& o = Point(root, "Fan" + std::to_string(i), PointOr(bystanders[i], "at"));
      o.SetTag("botEnd");
      // The file gives degrees, YawQuat takes radians.
      o.SetRotationInParent(eng::YawQuat(NumberOr(bystanders[i], "yaw", 0.0f) * eng::kDeg2Rad));
      o.AddComponent<eng::AnimPlayer>().controller = BystanderAnimGraph();
      o.AddComponent<Bystander>();
      ShapeList person;
      PlaceProp(Prop(props, TextOr(bystanders[i], "prop"), file, entry), Vec3(0.0f), 0.0f, Vec3(1.0f), file, person);
      AddShapes(o, person);
    }
  }

  // Looks: a base ground under the whole segment, then the designer's shapes
  // and props, then the lane surfaces.
  ShapeList ReadGround() {
    // Order matters only for the total at the end: every shape of the segment itself, apart from
    // raft, finish and lights, ends up in this one list.
    ShapeList ground;
    if (j.has("base")) {
      const Json& b = j["base"];
      Check(b, kBaseFields, file, "\"base\"");
      const float width = NumberOr(b, "halfWidth", 30.0f);
      ShapeEntry s;
      // With a thickness of 0.5 the top lies at -0.27 + 0.25 = -0.02, just below height 0, so
      // surfaces laid at ground level are not in the same plane as the base.
      s.at = {0.0f, -0.27f, 0.0f};
      s.size = {2.0f * width, 0.5f, 2.0f * half};
      s.color = ColourOr(b, "color");
      ground.push_back(s);
    }
    if (j.has("route") && !route.empty()) {
      // A footpath where the runners run on the ground, edge to edge, so the
      // paths of neighbouring segments meet.
      const Json& r = j["route"];
      Check(r, kRouteFields, file, "\"route\"");
      const float width = NumberOr(r, "width", 1.5f);
      const Vec4 colour = ColourOr(r, "color");
      // Works on a copy, so the route itself keeps only real runner points. With points at z -1
      // and 1 and half 2.94, the line runs -2.94, -1, 1, 2.94.
      std::vector<Vec3> line = route;
      line.insert(line.begin(), Vec3(route.front().x, 0.0f, -half));
      line.push_back(Vec3(route.back().x, 0.0f, half));
      // Strip leaves out stretches above the ground. The two added ends are at height 0, so they
      // count as ground.
      Strip(line, width, 0.04f, 0.004f, colour, ground);
    }
    ReadShapes(ListOr(j, "ground"), file, "ground", ground);
    ReadScenery(ListOr(j, "scenery"), props, file, ground);
    // The readers above counted only `ground`; this adds the lane surfaces gathered in `look`, so
    // the limit covers the sum.
    if (ground.size() + look.size() > kMaxShapes)
      Fail(file,
           "makes more than " + std::to_string(kMaxShapes) + " shapes (shorten its lanes or its \"repeat\" counts)");
    ground.insert(ground.end(), look.begin(), look.end());
    return ground;
  }
};

}  // namespace

// Flags in `info` are only ever set to true here and never cleared, so the caller must pass one
// that starts out false.
std::shared_ptr<eng::Node> ReadRoad(const std::string& dir, int kind, const PropTable& props, const CarTable& cars,
                                    const CarInfoTable& carInfo, RoadInfo& info) {
  const std::string name = RoadTypeName(kind);
  const std::string file = "roads/" + name + ".json";
  const Json j = ReadJson(dir, file);
  Check(j, kRoadFields, file, "");
  // The field may be left out, but if present it must agree with the file name, which catches a
  // file copied from another kind.
  if (j.has("roadType") && TextOr(j, "roadType") != name)
    Fail(file, "\"roadType\" is " + Quoted(TextOr(j, "roadType")) + " but the file is the template of " + name);

  auto root = eng::MakeTemplate(name);
  auto& road = root->AddComponent<RoadController>();
  road.roadType = static_cast<RoadType>(kind);
  // Both values must be set before the next steps: the half length is worked out from the first,
  // and ReadLanes takes the car spacing from the second.
  road.disRoadBefore = NumberOr(j, "disRoadBefore", 5.0f);
  road.timePerTurnCar = NumberOr(j, "timePerTurnCar", 2.0f);

  auto& visual = eng::AddTemplateChild(*root, "Visual");
  Segment segment{j, file, props, *root, road, info, road.disRoadBefore / kSpacingDivisor, {}, {}};
  segment.ReadRunnerPoints();
  // Runs after the runner points, whose route it needs, and before ReadGround, which picks up the
  // surfaces it adds.
  ReadLanes(j, file, segment.half, segment.route, cars, carInfo, *root, road, segment.look);
  const bool water = segment.ReadVolumes();
  segment.ReadRaft();
  // The point is made whenever the file has one, with or without a raft.
  if (j.has("bo")) Point(*root, "bo", PointOr(j, "bo")).SetTag("bo");

  // Can only be tested now that the lanes, the volumes and the raft have all been read.
  if (!info.hasCheckPoint && (!road.listIDCar.empty() || water || info.hasRaft))
    Fail(file, "has traffic or water but no \"checkPoint\" (where fallen runners return)");

  segment.ReadFinish();
  // One call for all these shapes, so that touching pieces can share a fade group whether they
  // came from the ground list, the scenery or the lanes.
  AddShapes(visual, segment.ReadGround());
  ReadLights(j, file, props, *root);
  return root;
}

}  // namespace content::track
