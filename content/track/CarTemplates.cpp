/*
 * Builds a vehicle template from one JSON file. ReadCar has the whole file checked against a
 * schema first, then makes a root node with a controller and a lane follower, hit boxes from the
 * colliders and a "Body" child from the shapes. Along the way it fills CarInfo with the length and
 * the end-of-path mode, so the caller gets both from one read. The template is handed back
 * switched off.
 */
#include "content/track/CarTemplates.h"

#include <algorithm>
#include <map>

#include "content/track/ShapeLists.h"
#include "platform/core/Engine.h"
#include "platform/physics/HitBox.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/TypeCar.h"

namespace content::track {

using eng::Vec3;

namespace {

// The lower bound of one collider matters to ReadCar: with an empty list its front and back would
// keep their starting values and the length would come out as about -2e9.
const Schema kCarFields = {
    {"typeCar", Kind::Text},
    {"endOfPath", Kind::Whole, Between(0, 2), Need::Optional, "0 wrap, 1 back and forth, 2 stop"},
    {"notFollowRotation", Kind::Flag},
    {"colliders", Kind::List, Between(1, 64), Need::Required, "the body that knocks runners over"},
    {"shapes", Kind::List, Between(1, static_cast<double>(kMaxShapes)), Need::Required, "what the vehicle looks like"},
};

const Schema kColliderFields = {
    {"center", Kind::Point, Within(kMaxCoordinate), Need::Required},
    {"size", Kind::Point, Above(0.0, kMaxSize), Need::Required},
};

const std::map<std::string, TypeCar>& TypeCarNames() {
  static const std::map<std::string, TypeCar> names = {
      {"ambulance", TypeCar::ambulance}, {"bus", TypeCar::bus},      {"car", TypeCar::car},
      {"car1", TypeCar::car1},           {"lambo", TypeCar::lambo},  {"lambo1", TypeCar::lambo1},
      {"moto", TypeCar::moto},           {"moto1", TypeCar::moto1},  {"moto2", TypeCar::moto2},
      {"police", TypeCar::police},       {"sport", TypeCar::sport},  {"suv", TypeCar::suv},
      {"taxi", TypeCar::taxi},           {"taxi1", TypeCar::taxi1},  {"truck", TypeCar::truck},
      {"truck1", TypeCar::truck1},       {"truck2", TypeCar::truck2}};
  return names;
}

}  // namespace

std::shared_ptr<eng::Node> ReadCar(const std::string& dir, const std::string& name, CarInfo& info) {
  const std::string file = "cars/" + name + ".json";
  const Json j = ReadJson(dir, file);
  Check(j, kCarFields, file, "");

  auto root = eng::MakeTemplate(name);
  auto& car = root->AddComponent<CarController>();
  // Without a "typeCar" the controller keeps the kind it was constructed with.
  if (j.has("typeCar")) {
    const std::string kind = TextOr(j, "typeCar");
    auto it = TypeCarNames().find(kind);
    if (it == TypeCarNames().end())
      Fail(file, "\"typeCar\" " + Quoted(kind) + " is not a vehicle kind (ambulance … truck2)");
    car.typeCar = it->second;
  }
  auto& follower = root->AddComponent<LaneFollower>();
  follower.endOfPath = WholeOr(j, "endOfPath", 0);
  follower.notFollowRotation = FlagOr(j, "notFollowRotation");
  info.endOfPath = follower.endOfPath;

  const Json& colliders = ListOr(j, "colliders");
  // The starting values lie far outside any coordinate, so the first box replaces both. Boxes at z
  // 0 and z -5, each 4 long, give front 2, back -7 and a length of 9, the gap between them
  // included.
  float front = -1e9f, back = 1e9f;
  for (size_t i = 0; i < colliders.size(); ++i) {
    const std::string entry = Entry("collider", i);
    Check(colliders[i], kColliderFields, file, entry);
    const Vec3 c = PointOr(colliders[i], "center");
    const Vec3 s = PointOr(colliders[i], "size");
    front = std::max(front, c.z + s.z * 0.5f);
    back = std::min(back, c.z - s.z * 0.5f);
    // One box sits on the root; a long vehicle gets one tagged object per
    // box, so that bots see each part of it coming.
    eng::Node* holder = root.get();
    Vec3 centre = c;
    if (colliders.size() > 1) {
      holder = &eng::AddTemplateChild(*root, "Hit" + std::to_string(i));
      // The object takes the box's x and z and the box keeps only its height, so the two still add
      // up to c: a centre of (0, 1, -3) becomes an object at (0, 0, -3) with a box centre of (0,
      // 1, 0).
      holder->SetPositionInParent({c.x, 0.0f, c.z});
      centre = {0.0f, c.y, 0.0f};
    }
    holder->SetTag("Car");
    auto& box = holder->AddComponent<eng::HitBox>();
    box.center = centre;
    box.size = s;
  }
  info.length = front - back;

  ShapeList look;
  ReadShapes(ListOr(j, "shapes"), file, "shape", look);
  AddShapes(eng::AddTemplateChild(*root, "Body"), look);
  // Copies are made hidden and let onto their lane later.
  root->SetOn(false);
  return root;
}

}  // namespace content::track
