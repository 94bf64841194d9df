// Reading the track files is a walk over JSON with one rule per check, and
// every rule fails with the file, the entry and the reason, so that a level
// designer can fix the file from the message alone. Entries are counted from
// 1 in messages, as a designer counts them.
//
// Looks are data too: shapes (Visual boxes, cylinders, ...) listed per
// car and per segment, named groups of shapes ("props": a tree, a lamp) that
// segments place, and the lane surfaces (asphalt, rails, kerbs, markings,
// zebra stripes) that the loader draws along each lane's own path, so a
// curved lane gets a curved road. A template keeps all its shapes on one
// "Visual" (or "Body") child: few objects to copy, and the objects the game
// looks things up on stay small.
#include "content/TrackLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "content/RunnerModel.h"
#include "content/Settings.h"
#include "content/Shapes.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "platform/path/PathHolder.h"
#include "platform/physics/HitBox.h"
#include "track/Bystander.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"
#include "track/RaftShuttle.h"
#include "track/RoadController.h"
#include "track/TypeCar.h"

namespace content {

namespace {

using json = nlohmann::json;
using eng::Quat;
using eng::Vec3;
using eng::Vec4;

namespace fs = std::filesystem;

// Track rules the game relies on.
constexpr int kMaxBots = 4;                // lateral slots of the field
// A segment reaches d / 1.7 past its origin and goes once every racer is 10
// past it: it must not go while a runner knocked down on it (a car's body
// reaches half a lane past the segment) still needs its checkpoint.
constexpr float kMaxDisRoadBefore = 15.0f;
constexpr float kMinCrossingSeconds = 0.75f;  // the least time a runner gets between two cars
constexpr float kRunnerWidth = 0.5f;
constexpr float kSpacingDivisor = 1.7f;  // of the track assembly

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw ContentError(file + ": " + what);
}

std::string Num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

json ReadJson(const fs::path& dir, const std::string& rel) {
  std::ifstream in(dir / rel);
  if (!in) Fail(rel, "cannot be opened");
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    Fail(rel, std::string("is not valid JSON (") + e.what() + ")");
  }
}

// A typo in a key would silently drop what it names; unknown keys are refused.
void CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& what) {
  if (!obj.is_object()) Fail(file, what + " must be an object");
  for (const auto& [key, value] : obj.items()) {
    (void)value;
    if (std::none_of(allowed.begin(), allowed.end(), [&k = key](const char* a) { return k == a; }))
      Fail(file, (what.empty() ? "" : what + ": ") + "unknown key " + Quoted(key));
  }
}

std::string In(const std::string& what, const char* key) {
  return (what.empty() ? "" : what + " ") + Quoted(key);
}

float Number(const json& obj, const char* key, const std::string& file, const std::string& what,
             std::optional<float> fallback = std::nullopt) {
  if (!obj.contains(key)) {
    if (fallback) return *fallback;
    Fail(file, In(what, key) + " is missing");
  }
  if (!obj[key].is_number()) Fail(file, In(what, key) + " must be a number");
  return obj[key].get<float>();
}

bool Flag(const json& obj, const char* key, const std::string& file, const std::string& what) {
  if (!obj.contains(key)) return false;
  if (!obj[key].is_boolean()) Fail(file, In(what, key) + " must be true or false");
  return obj[key].get<bool>();
}

std::string Text(const json& obj, const char* key, const std::string& file, const std::string& what,
                 std::optional<std::string> fallback = std::nullopt) {
  if (!obj.contains(key)) {
    if (fallback) return *fallback;
    Fail(file, In(what, key) + " is missing");
  }
  if (!obj[key].is_string()) Fail(file, In(what, key) + " must be a string");
  return obj[key].get<std::string>();
}

Vec3 Vector(const json& v, const std::string& file, const std::string& what) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(file, what + " must be three numbers [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Vec3 VectorAt(const json& obj, const char* key, const std::string& file, const std::string& what,
              std::optional<Vec3> fallback = std::nullopt) {
  if (!obj.contains(key)) {
    if (fallback) return *fallback;
    Fail(file, In(what, key) + " is missing");
  }
  return Vector(obj[key], file, In(what, key));
}

const json& ArrayAt(const json& obj, const char* key, const std::string& file, const std::string& what) {
  static const json empty = json::array();
  if (!obj.contains(key)) return empty;
  if (!obj[key].is_array()) Fail(file, In(what, key) + " must be a list");
  return obj[key];
}

std::string Entry(const char* kind, size_t index) { return std::string(kind) + " " + std::to_string(index + 1); }

// Colours are written as designers pick them, "#rrggbb" (sRGB, optional alpha);
// the renderer wants linear values.
Vec4 Colour(const json& obj, const std::string& file, const std::string& what) {
  if (!obj.contains("color")) return Vec4(1.0f);
  const json& c = obj["color"];
  const std::string s = c.is_string() ? c.get<std::string>() : std::string();
  const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
  if (!ok) Fail(file, In(what, "color") + " must be \"#rrggbb\" or \"#rrggbbaa\"");
  auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
  auto linear = [](float v) { return std::pow(v, 2.2f); };
  return {linear(channel(1)), linear(channel(3)), linear(channel(5)), s.size() == 9 ? channel(7) : 1.0f};
}

// Turned about z (roll), then x (pitch), then y (yaw), in degrees.
Quat Euler(const Vec3& degrees) {
  return eng::YawQuat(degrees.y * eng::kDeg2Rad) *
         glm::angleAxis(degrees.x * eng::kDeg2Rad, Vec3(1, 0, 0)) *
         glm::angleAxis(degrees.z * eng::kDeg2Rad, Vec3(0, 0, 1));
}

// The rotation that turns local +z onto `forward`, keeping local +y up.
Quat LookAlong(const Vec3& forward) {
  const Vec3 f = glm::normalize(forward);
  Vec3 right = glm::cross(Vec3(0, 1, 0), f);
  right = glm::length(right) > 1e-5f ? glm::normalize(right) : Vec3(1, 0, 0);
  const Vec3 up = glm::cross(f, right);
  Quat q = glm::normalize(glm::quat_cast(glm::mat3(right, up, f)));
  if (q.w < 0.0f) q = -q;
  return q;
}

// ---------------------------------------------------------------------------
// Shapes and props.

struct ShapeSpec {
  eng::Shape shape = eng::Shape::Box;
  Vec3 at{0.0f};
  Vec3 size{1.0f};
  Quat rotation = eng::IdentityQuat();
  Vec4 color{1.0f};
  bool shadow = false;
  bool unlit = false;
};

using ShapeList = std::vector<ShapeSpec>;

eng::Shape ShapeKind(const std::string& name, const std::string& file, const std::string& what) {
  static const std::map<std::string, eng::Shape> kinds = {
      {"box", eng::Shape::Box},       {"cylinder", eng::Shape::Cylinder}, {"sphere", eng::Shape::Sphere},
      {"plane", eng::Shape::Plane},   {"cone", eng::Shape::Cone},         {"wedge", eng::Shape::Wedge}};
  auto it = kinds.find(name);
  if (it == kinds.end())
    Fail(file, what + ": unknown shape " + Quoted(name) + " (box, cylinder, sphere, plane, cone or wedge)");
  return it->second;
}

// "repeat": {"count": n, "step": [dx, dy, dz]} places an entry n times.
void Repeat(const json& entry, const std::string& file, const std::string& what, int& count, Vec3& step) {
  count = 1;
  step = Vec3(0.0f);
  if (!entry.contains("repeat")) return;
  const json& r = entry["repeat"];
  CheckKeys(r, {"count", "step"}, file, what + " \"repeat\"");
  const float n = Number(r, "count", file, what + " \"repeat\"");
  if (n < 1 || n != std::floor(n) || n > 1000) Fail(file, what + " \"repeat\" \"count\" must be a whole number 1 … 1000");
  count = static_cast<int>(n);
  step = VectorAt(r, "step", file, what + " \"repeat\"");
}

void ReadShapes(const json& list, const std::string& file, const std::string& what, ShapeList& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    const json& s = list[i];
    const std::string entry = what + " " + std::to_string(i + 1);
    CheckKeys(s, {"shape", "at", "size", "rot", "color", "shadow", "unlit", "repeat"}, file, entry);
    ShapeSpec piece;
    piece.shape = ShapeKind(Text(s, "shape", file, entry, std::string("box")), file, entry);
    piece.at = VectorAt(s, "at", file, entry, Vec3(0.0f));
    piece.size = VectorAt(s, "size", file, entry, Vec3(1.0f));
    if (piece.size.x <= 0 || piece.size.y <= 0 || piece.size.z <= 0) Fail(file, entry + " \"size\" must be above 0 on every axis");
    piece.rotation = Euler(VectorAt(s, "rot", file, entry, Vec3(0.0f)));
    piece.color = Colour(s, file, entry);
    piece.shadow = Flag(s, "shadow", file, entry);
    piece.unlit = Flag(s, "unlit", file, entry);
    int count;
    Vec3 step;
    Repeat(s, file, entry, count, step);
    for (int k = 0; k < count; ++k) {
      out.push_back(piece);
      piece.at += step;
    }
  }
}

using PropTable = std::map<std::string, ShapeList>;

PropTable ReadProps(const fs::path& dir) {
  const std::string file = "props.json";
  const json j = ReadJson(dir, file);
  if (!j.is_object()) Fail(file, "must be an object of named shape lists");
  PropTable props;
  for (const auto& [name, shapes] : j.items()) {
    if (!shapes.is_array() || shapes.empty()) Fail(file, "prop " + Quoted(name) + " must be a non-empty list of shapes");
    ReadShapes(shapes, file, "prop " + Quoted(name) + " shape", props[name]);
  }
  return props;
}

// A prop placed at `at`, turned by `yaw` degrees and scaled.
void PlaceProp(const ShapeList& prop, const Vec3& at, float yawDegrees, const Vec3& scale, ShapeList& out) {
  const Quat yaw = eng::YawQuat(yawDegrees * eng::kDeg2Rad);
  for (ShapeSpec s : prop) {
    s.at = at + yaw * (s.at * scale);
    s.size *= scale;
    s.rotation = yaw * s.rotation;
    out.push_back(s);
  }
}

Vec3 Scale(const json& obj, const std::string& file, const std::string& what, float fallback) {
  if (!obj.contains("scale")) return Vec3(fallback);
  const json& s = obj["scale"];
  Vec3 v = s.is_number() ? Vec3(s.get<float>()) : Vector(s, file, In(what, "scale"));
  if (v.x <= 0 || v.y <= 0 || v.z <= 0) Fail(file, In(what, "scale") + " must be above 0");
  return v;
}

const ShapeList& Prop(const PropTable& props, const std::string& name, const std::string& file,
                      const std::string& what) {
  auto it = props.find(name);
  if (it == props.end()) Fail(file, what + ": unknown prop " + Quoted(name) + " (props.json lists the props)");
  return it->second;
}

// "scenery": [{"prop": name, "at": [...], "yaw": deg, "scale": s, "repeat": {...}}]
void ReadScenery(const json& list, const PropTable& props, const std::string& file, ShapeList& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    const json& p = list[i];
    const std::string entry = Entry("scenery", i);
    CheckKeys(p, {"prop", "at", "yaw", "scale", "repeat"}, file, entry);
    const ShapeList& prop = Prop(props, Text(p, "prop", file, entry), file, entry);
    Vec3 at = VectorAt(p, "at", file, entry);
    const float yaw = Number(p, "yaw", file, entry, 0.0f);
    const Vec3 scale = Scale(p, file, entry, 1.0f);
    int count;
    Vec3 step;
    Repeat(p, file, entry, count, step);
    for (int k = 0; k < count; ++k, at += step) PlaceProp(prop, at, yaw, scale, out);
  }
}

void AddShapes(eng::Node& object, const ShapeList& shapes) {
  for (const ShapeSpec& s : shapes) {
    auto& mesh = AddShape(object, s.shape, s.at, s.size, s.color);
    mesh.rotation = s.rotation;
    mesh.castShadow = s.shadow;
    mesh.unlit = s.unlit;
  }
}

ShapeSpec Slab(const Vec3& a, const Vec3& b, float width, float thickness, float lift, const Vec4& colour,
               float extra = 0.0f) {
  ShapeSpec s;
  const Vec3 d = b - a;
  s.at = (a + b) * 0.5f + Vec3(0.0f, lift - thickness * 0.5f, 0.0f);
  s.size = {width, thickness, glm::length(d) + extra};
  s.rotation = LookAlong(d);
  s.color = colour;
  return s;
}

// ---------------------------------------------------------------------------
// Cars.

const std::map<std::string, TypeCar>& TypeCarNames() {
  static const std::map<std::string, TypeCar> names = {
      {"ambulance", TypeCar::ambulance}, {"bus", TypeCar::bus},       {"car", TypeCar::car},
      {"car1", TypeCar::car1},           {"lambo", TypeCar::lambo},   {"lambo1", TypeCar::lambo1},
      {"moto", TypeCar::moto},           {"moto1", TypeCar::moto1},   {"moto2", TypeCar::moto2},
      {"police", TypeCar::police},       {"sport", TypeCar::sport},   {"suv", TypeCar::suv},
      {"taxi", TypeCar::taxi},           {"taxi1", TypeCar::taxi1},   {"truck", TypeCar::truck},
      {"truck1", TypeCar::truck1},       {"truck2", TypeCar::truck2}};
  return names;
}

struct CarInfo {
  float length = 0.0f;  // along its driving direction, from its hit boxes
  int endOfPath = 0;
};

std::shared_ptr<eng::Node> ReadCar(const fs::path& dir, const std::string& name, CarInfo& info) {
  const std::string file = "cars/" + name + ".json";
  const json j = ReadJson(dir, file);
  CheckKeys(j, {"typeCar", "endOfPath", "notFollowRotation", "colliders", "shapes"}, file, "");

  auto root = eng::MakeTemplate(name);
  auto& car = root->AddComponent<CarController>();
  if (j.contains("typeCar")) {
    const std::string kind = Text(j, "typeCar", file, "");
    auto it = TypeCarNames().find(kind);
    if (it == TypeCarNames().end()) Fail(file, "\"typeCar\" " + Quoted(kind) + " is not a vehicle kind (ambulance … truck2)");
    car.typeCar = it->second;
  }
  auto& follower = root->AddComponent<LaneFollower>();
  const float end = Number(j, "endOfPath", file, "", 0.0f);
  if (end != 0 && end != 1 && end != 2) Fail(file, "\"endOfPath\" must be 0 (wrap), 1 (back and forth) or 2 (stop)");
  follower.endOfPath = static_cast<int>(end);
  follower.notFollowRotation = Flag(j, "notFollowRotation", file, "");
  info.endOfPath = follower.endOfPath;

  const json& colliders = ArrayAt(j, "colliders", file, "");
  if (colliders.empty()) Fail(file, "needs at least one box in \"colliders\" (the body that knocks runners over)");
  float front = -1e9f, back = 1e9f;
  for (size_t i = 0; i < colliders.size(); ++i) {
    const std::string entry = Entry("collider", i);
    CheckKeys(colliders[i], {"center", "size"}, file, entry);
    const Vec3 c = VectorAt(colliders[i], "center", file, entry);
    const Vec3 s = VectorAt(colliders[i], "size", file, entry);
    if (s.x <= 0 || s.y <= 0 || s.z <= 0) Fail(file, entry + " \"size\" must be above 0 on every axis");
    front = std::max(front, c.z + s.z * 0.5f);
    back = std::min(back, c.z - s.z * 0.5f);
    // One box sits on the root; a long vehicle gets one tagged object per
    // box, so that bots see each part of it coming.
    eng::Node* holder = root.get();
    Vec3 centre = c;
    if (colliders.size() > 1) {
      holder = &eng::AddTemplateChild(*root, "Hit" + std::to_string(i));
      holder->SetPositionInParent({c.x, 0.0f, c.z});
      centre = {0.0f, c.y, 0.0f};
    }
    holder->SetTag("Car");
    auto& box = holder->AddComponent<eng::HitBox>();
    box.center = centre;
    box.size = s;
  }
  info.length = front - back;

  const json& shapes = ArrayAt(j, "shapes", file, "");
  if (shapes.empty()) Fail(file, "needs at least one entry in \"shapes\" (what the vehicle looks like)");
  ShapeList look;
  ReadShapes(shapes, file, "shape", look);
  AddShapes(eng::AddTemplateChild(*root, "Body"), look);
  // Copies are made hidden and let onto their lane later.
  root->SetOn(false);
  return root;
}

// ---------------------------------------------------------------------------
// Lane surfaces.

const Vec4 kAsphalt = {0.105f, 0.115f, 0.135f, 1.0f};
const Vec4 kKerb = {0.58f, 0.58f, 0.56f, 1.0f};
const Vec4 kPaint = {0.90f, 0.90f, 0.86f, 1.0f};
const Vec4 kYellow = {0.88f, 0.60f, 0.04f, 1.0f};
const Vec4 kGravel = {0.26f, 0.23f, 0.20f, 1.0f};
const Vec4 kSleeper = {0.19f, 0.10f, 0.045f, 1.0f};
const Vec4 kRail = {0.45f, 0.48f, 0.52f, 1.0f};

constexpr float kDetailRange = 18.0f;  // markings and sleepers near the track only
constexpr float kCurveStep = 2.0f;     // piece length along a curved lane

struct LaneLook {
  float width = 1.2f;
  std::string surface = "asphalt";
  std::string edges[2] = {"none", "none"};
  bool zebra = false;
};

// Walks the path in pieces of at most `step`; a two-point path is straight
// and needs one piece.
template <class Fn>
void Pieces(const eng::CurvePath& path, float step, Fn fn) {
  const float length = path.length();
  const int n = path.points().size() <= 2 ? 1 : std::max(1, static_cast<int>(std::ceil(length / step)));
  for (int k = 0; k < n; ++k) {
    const float d0 = length * static_cast<float>(k) / static_cast<float>(n);
    const float d1 = length * static_cast<float>(k + 1) / static_cast<float>(n);
    fn(path.PointAt(d0, eng::EndOfPath::Stop), path.PointAt(d1, eng::EndOfPath::Stop), d0, d1);
  }
}

// The horizontal side of the path at `distance` that points towards −z.
Vec3 SideTowardsMinusZ(const eng::CurvePath& path, float distance) {
  const Vec3 f = path.DirectionAt(distance, eng::EndOfPath::Stop);
  Vec3 side = glm::cross(Vec3(0, 1, 0), f);
  side = glm::length(side) > 1e-5f ? glm::normalize(side) : Vec3(0, 0, -1);
  return side.z <= 0.0f ? side : -side;
}

void EdgeLine(const eng::CurvePath& path, float offset, const std::string& kind, ShapeList& out) {
  if (kind == "none") return;
  auto along = [&](float d) {
    return path.PointAt(d, eng::EndOfPath::Stop) + SideTowardsMinusZ(path, d) * offset;
  };
  const float length = path.length();
  if (kind == "dashed") {
    for (float d = 0.3f; d + 0.5f < length; d += 1.25f) {
      const Vec3 a = along(d), b = along(d + 0.5f);
      if (std::abs(a.x) > kDetailRange) continue;
      out.push_back(Slab(a, b, 0.07f, 0.01f, 0.017f, kPaint));
    }
    return;
  }
  Pieces(path, kCurveStep, [&](const Vec3&, const Vec3&, float d0, float d1) {
    const Vec3 a = along(d0), b = along(d1);
    if (kind == "kerb") {
      out.push_back(Slab(a, b, 0.16f, 0.1f, 0.06f, kKerb, 0.02f));
    } else if (kind == "solid") {
      out.push_back(Slab(a, b, 0.07f, 0.01f, 0.017f, kPaint));
    } else if (kind == "double") {
      const Vec3 side = SideTowardsMinusZ(path, 0.5f * (d0 + d1)) * 0.06f;
      out.push_back(Slab(a + side, b + side, 0.05f, 0.01f, 0.017f, kYellow));
      out.push_back(Slab(a - side, b - side, 0.05f, 0.01f, 0.017f, kYellow));
    }
  });
}

void LaneSurface(const eng::CurvePath& path, const LaneLook& look, std::optional<Vec3> crossing, ShapeList& out) {
  if (look.surface == "asphalt") {
    Pieces(path, kCurveStep, [&](const Vec3& a, const Vec3& b, float, float) {
      out.push_back(Slab(a, b, look.width, 0.06f, 0.008f, kAsphalt, 0.06f));
    });
  } else if (look.surface == "rails") {
    Pieces(path, kCurveStep, [&](const Vec3& a, const Vec3& b, float, float) {
      out.push_back(Slab(a, b, look.width + 0.4f, 0.1f, 0.03f, kGravel, 0.04f));
    });
    for (float d = 0.35f; d < path.length(); d += 0.7f) {
      const Vec3 p = path.PointAt(d, eng::EndOfPath::Stop);
      if (std::abs(p.x) > kDetailRange) continue;
      const Vec3 f = path.DirectionAt(d, eng::EndOfPath::Stop);
      out.push_back(Slab(p - f * 0.11f, p + f * 0.11f, look.width, 0.05f, 0.06f, kSleeper));
    }
    for (const float side : {-0.42f, 0.42f})
      Pieces(path, kCurveStep, [&](const Vec3&, const Vec3&, float d0, float d1) {
        const Vec3 a = path.PointAt(d0, eng::EndOfPath::Stop) + SideTowardsMinusZ(path, d0) * side;
        const Vec3 b = path.PointAt(d1, eng::EndOfPath::Stop) + SideTowardsMinusZ(path, d1) * side;
        out.push_back(Slab(a, b, 0.07f, 0.09f, 0.13f, kRail, 0.02f));
      });
  }
  EdgeLine(path, look.width * 0.5f, look.edges[0], out);
  EdgeLine(path, -look.width * 0.5f, look.edges[1], out);
  if (look.zebra && crossing) {
    // Stripes across the lane where the runners' route crosses it.
    const float at = path.ClosestDistance(*crossing);
    for (int k = -3; k <= 3; ++k) {
      const float d = at + 0.42f * static_cast<float>(k);
      const Vec3 p = path.PointAt(d, eng::EndOfPath::Stop);
      const Vec3 f = path.DirectionAt(d, eng::EndOfPath::Stop);
      ShapeSpec s = Slab(p - f * 0.11f, p + f * 0.11f, look.width - 0.18f, 0.01f, 0.017f, kPaint);
      out.push_back(s);
    }
  }
}

// Where the runners' route (a polyline through its points) comes nearest the lane.
std::optional<Vec3> RouteCrossing(const std::vector<Vec3>& route, const eng::CurvePath& lane) {
  if (route.size() < 2) return std::nullopt;
  float best = 1e30f;
  Vec3 at(0.0f);
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    for (int k = 0; k <= 20; ++k) {
      const Vec3 p = glm::mix(route[i], route[i + 1], static_cast<float>(k) / 20.0f);
      const Vec3 q = lane.PointAt(lane.ClosestDistance(p), eng::EndOfPath::Stop);
      const float d = glm::length(Vec3(p.x - q.x, 0.0f, p.z - q.z));
      if (d < best) {
        best = d;
        at = q;
      }
    }
  }
  return at;
}

// ---------------------------------------------------------------------------
// Roads.

struct RoadInfo {
  bool hasCheckPoint = false;
  bool hasRaft = false;
  bool hasWinPoint = false;
};

eng::Node& Point(eng::Node& root, const std::string& name, const Vec3& at) {
  auto& o = eng::AddTemplateChild(root, name);
  o.SetPositionInParent(at);
  return o;
}

std::shared_ptr<eng::Node> ReadRoad(const fs::path& dir, int kind, const PropTable& props,
                                          const std::map<std::string, std::shared_ptr<eng::Node>>& cars,
                                          const std::map<std::string, CarInfo>& carInfo, RoadInfo& info) {
  const std::string name = RoadTypeName(kind);
  const std::string file = "roads/" + name + ".json";
  const json j = ReadJson(dir, file);
  CheckKeys(j,
            {"roadType", "disRoadBefore", "timePerTurnCar", "listCarTemp", "lanes", "checkPoint", "wayPointCharac",
             "listWayPoint", "winPoint", "triggers", "solids", "raft", "bo", "fireworks", "bystanders", "base",
             "route", "ground", "scenery"},
            file, "");
  if (j.contains("roadType") && Text(j, "roadType", file, "") != name)
    Fail(file, "\"roadType\" is " + Quoted(j["roadType"].get<std::string>()) + " but the file is the template of " + name);

  auto root = eng::MakeTemplate(name);
  auto& road = root->AddComponent<RoadController>();
  road.roadType = static_cast<RoadType>(kind);
  road.disRoadBefore = Number(j, "disRoadBefore", file, "", 5.0f);
  if (road.disRoadBefore <= 0.0f || road.disRoadBefore > kMaxDisRoadBefore)
    Fail(file, "\"disRoadBefore\" " + Num(road.disRoadBefore) + " must be above 0 and at most " +
                   Num(kMaxDisRoadBefore) + " (a longer segment could be removed under a runner still on it)");
  road.timePerTurnCar = Number(j, "timePerTurnCar", file, "", 2.0f);
  if (road.timePerTurnCar <= 0.0f) Fail(file, "\"timePerTurnCar\" must be above 0 seconds");
  const float half = road.disRoadBefore / kSpacingDivisor;

  auto& visual = eng::AddTemplateChild(*root, "Visual");
  ShapeList look;

  // Runner points: the route through this segment, in its local space.
  std::vector<Vec3> route;
  auto runnerPoint = [&](const json& v, const std::string& what) {
    const Vec3 p = Vector(v, file, what);
    if (std::abs(p.z) > half + 0.01f)
      Fail(file, what + " at z " + Num(p.z) + " lies outside the segment, which spans z " + Num(-half) + " … " +
                     Num(half) + " for disRoadBefore " + Num(road.disRoadBefore));
    route.push_back(p);
    return p;
  };
  if (j.contains("checkPoint")) {
    const Vec3 p = runnerPoint(j["checkPoint"], "\"checkPoint\"");
    if (std::abs(p.x) > 1e-4f)
      Fail(file, "\"checkPoint\" must be at x 0 (the segment is placed under the previous segment's way out)");
    road.checkPoint = &Point(*root, "CheckPoint", p);
    info.hasCheckPoint = true;
  }
  const json& listWayPoint = ArrayAt(j, "listWayPoint", file, "");
  for (size_t i = 0; i < listWayPoint.size(); ++i)
    road.listWayPoint.emplace_back(
        &Point(*root, "WayPoint" + std::to_string(i), runnerPoint(listWayPoint[i], Entry("listWayPoint", i))));
  if (j.contains("wayPointCharac")) {
    const Vec3 p = Vector(j["wayPointCharac"], file, "\"wayPointCharac\"");
    if (listWayPoint.empty()) runnerPoint(j["wayPointCharac"], "\"wayPointCharac\"");
    road.wayPointCharac = &Point(*root, "WayPoint", p);
  }
  if (j.contains("winPoint")) {
    road.winPoint = &Point(*root, "WinPoint", runnerPoint(j["winPoint"], "\"winPoint\""));
    info.hasWinPoint = true;
  }
  if (!road.wayPointCharac && road.listWayPoint.empty() && !road.winPoint)
    Fail(file, "has no runner waypoint (\"wayPointCharac\", \"listWayPoint\" or \"winPoint\")");

  // Cars and lanes.
  const json& temps = ArrayAt(j, "listCarTemp", file, "");
  std::vector<std::string> tempNames;
  for (size_t i = 0; i < temps.size(); ++i) {
    if (!temps[i].is_string()) Fail(file, Entry("listCarTemp", i) + " must be a car template name");
    const std::string carName = temps[i].get<std::string>();
    auto it = cars.find(carName);
    if (it == cars.end()) Fail(file, Entry("listCarTemp", i) + ": unknown car template " + Quoted(carName) + " (no cars/" + carName + ".json)");
    road.listCarTemp.emplace_back(it->second.get());
    tempNames.push_back(carName);
  }
  road.carContain = &eng::AddTemplateChild(*root, "Cars");

  const json& lanes = ArrayAt(j, "lanes", file, "");
  for (size_t i = 0; i < lanes.size(); ++i) {
    const json& lane = lanes[i];
    const std::string entry = Entry("lane", i);
    CheckKeys(lane, {"path", "speed", "cars", "width", "surface", "edges", "zebra"}, file, entry);
    if (!lane.contains("path") || !lane["path"].is_array() || lane["path"].size() < 2)
      Fail(file, entry + " has no path (\"path\": two points or more, in the segment's space)");
    std::vector<Vec3> points;
    for (size_t k = 0; k < lane["path"].size(); ++k) {
      const std::string what = entry + " path point " + std::to_string(k + 1);
      points.push_back(Vector(lane["path"][k], file, what));
      // A car knocks runners down on its own segment, whose checkpoint they go back to.
      if (std::abs(points.back().z) > half + 0.01f)
        Fail(file, what + " at z " + Num(points.back().z) + " lies outside the segment, which spans z " + Num(-half) +
                       " … " + Num(half) + " for disRoadBefore " + Num(road.disRoadBefore));
    }
    if (!lane.contains("speed")) Fail(file, entry + " has no \"speed\"");
    const float speed = Number(lane, "speed", file, entry);
    if (speed <= 0.0f || speed * 2.0f != std::floor(speed * 2.0f))
      Fail(file, entry + ": speed " + Num(speed) + " must be a multiple of 0.5 above 0 (a stopping lane's steps end exactly on 0)");

    LaneLook laneLook;
    laneLook.width = Number(lane, "width", file, entry, 1.2f);
    if (laneLook.width <= 0) Fail(file, entry + " \"width\" must be above 0");
    laneLook.surface = Text(lane, "surface", file, entry, std::string("asphalt"));
    if (laneLook.surface != "asphalt" && laneLook.surface != "rails" && laneLook.surface != "none")
      Fail(file, entry + ": unknown surface " + Quoted(laneLook.surface) + " (asphalt, rails or none)");
    if (lane.contains("edges")) {
      const json& e = lane["edges"];
      if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
        Fail(file, entry + " \"edges\" must be two edge kinds [towards -z, towards +z]");
      for (int k = 0; k < 2; ++k) {
        laneLook.edges[k] = e[static_cast<size_t>(k)].get<std::string>();
        static const std::set<std::string> kinds = {"none", "kerb", "dashed", "solid", "double"};
        if (!kinds.count(laneLook.edges[k]))
          Fail(file, entry + ": unknown edge " + Quoted(laneLook.edges[k]) + " (none, kerb, dashed, solid or double)");
      }
    }
    laneLook.zebra = Flag(lane, "zebra", file, entry);

    ListIDCar ids;
    const json& numbers = ArrayAt(lane, "cars", file, entry);
    int sign = 0;
    int signedFirst = 0;
    for (size_t k = 0; k < numbers.size(); ++k) {
      if (!numbers[k].is_number_integer()) Fail(file, entry + ": car " + std::to_string(k + 1) + " must be a whole number");
      const int n = numbers[k].get<int>();
      const int count = static_cast<int>(tempNames.size());
      if (n == 0 || std::abs(n) > count)
        Fail(file, entry + ": car number " + std::to_string(n) + " is not one of 1 … " + std::to_string(count) +
                       " or -1 … -" + std::to_string(count) + " (the entries of \"listCarTemp\")");
      const int s = n > 0 ? 1 : -1;
      if (sign == 0) {
        sign = s;
        signedFirst = n;
      } else if (s != sign) {
        Fail(file, entry + " mixes car numbers " + std::to_string(signedFirst) + " and " + std::to_string(n) +
                       " (one sign per lane)");
      }
      ids.listIDCarPerLand.push_back(n);
    }

    const eng::CurvePath path(points, false, 90.0f);
    // Cars enter one interval apart and keep that spacing; on a looping lane
    // they must also fit the loop without meeting, and every gap must leave a
    // runner time to cross.
    const float spacing = road.timePerTurnCar * speed;
    const size_t n = ids.listIDCarPerLand.size();
    auto carOf = [&](size_t k) -> const CarInfo& {
      return carInfo.at(tempNames[static_cast<size_t>(std::abs(ids.listIDCarPerLand[k])) - 1]);
    };
    bool wraps = n > 0;
    for (size_t k = 0; k < n; ++k)
      if (carOf(k).endOfPath != 0) wraps = false;
    if (wraps && static_cast<float>(n) * spacing > path.length() + 1e-3f)
      Fail(file, entry + ": " + std::to_string(n) + " cars " + Num(spacing) + " apart need " +
                     Num(static_cast<float>(n) * spacing) + " units of path but the path is " + Num(path.length()) +
                     " long (they would meet after the wrap)");
    const size_t pairs = wraps ? n : (n > 0 ? n - 1 : 0);
    for (size_t k = 0; k < pairs; ++k) {
      const size_t next = (k + 1) % n;
      // The last car of a loop is followed by the first one coming round again.
      const float ahead = k + 1 < n ? spacing : path.length() - spacing * static_cast<float>(n - 1);
      const float gap = ahead - 0.5f * (carOf(k).length + carOf(next).length) - kRunnerWidth;
      if (gap / speed < kMinCrossingSeconds)
        Fail(file, entry + ": cars " + std::to_string(k + 1) + " and " + std::to_string(next + 1) + " leave " +
                       Num(std::max(gap, 0.0f) / speed) + " s to cross between them, a runner needs " +
                       Num(kMinCrossingSeconds) + " s (space them out)");
    }

    auto& laneObject = eng::AddTemplateChild(*root, "Lane" + std::to_string(i));
    auto& creator = laneObject.AddComponent<eng::PathHolder>();
    creator.SetLocalPath(path);
    road.listIDCar.push_back(ids);
    road.listPathMove.emplace_back(&creator);
    road.listSpeedLane.push_back(speed);
    LaneSurface(path, laneLook, RouteCrossing(route, path), look);
  }

  // Volumes.
  const json& triggers = ArrayAt(j, "triggers", file, "");
  for (size_t i = 0; i < triggers.size(); ++i) {
    const std::string entry = Entry("trigger", i);
    CheckKeys(triggers[i], {"tag", "center", "size"}, file, entry);
    const std::string tag = Text(triggers[i], "tag", file, entry);
    if (tag != "Jump" && tag != "Jump1" && tag != "Floor")
      Fail(file, entry + ": tag " + Quoted(tag) + " is not a trigger volume (Jump, Jump1 or Floor)");
    auto& o = Point(*root, tag, VectorAt(triggers[i], "center", file, entry));
    o.SetTag(tag);
    auto& box = o.AddComponent<eng::HitBox>();
    box.size = VectorAt(triggers[i], "size", file, entry);
    box.isSensor = true;
  }
  bool water = false;
  const json& solids = ArrayAt(j, "solids", file, "");
  for (size_t i = 0; i < solids.size(); ++i) {
    const std::string entry = Entry("solid", i);
    CheckKeys(solids[i], {"tag", "center", "size"}, file, entry);
    const std::string tag = Text(solids[i], "tag", file, entry);
    if (tag != "Water") Fail(file, entry + ": tag " + Quoted(tag) + " is not a segment body (Water; cars bring their own)");
    const Vec3 centre = VectorAt(solids[i], "center", file, entry);
    const Vec3 size = VectorAt(solids[i], "size", file, entry);
    if (std::abs(centre.z) + size.z * 0.5f > half + 0.01f)
      Fail(file, entry + " reaches out of the segment, which spans z " + Num(-half) + " … " + Num(half) +
                     " for disRoadBefore " + Num(road.disRoadBefore) + " (a runner falls in on its own segment)");
    auto& o = Point(*root, tag, centre);
    o.SetTag(tag);
    o.AddComponent<eng::HitBox>().size = size;
    water = true;
  }

  // The raft: a "Raft" body on a carrier that shuttles between the banks.
  if (j.contains("raft")) {
    const json& r = j["raft"];
    const std::string entry = "\"raft\"";
    CheckKeys(r, {"from", "to", "speed", "wait", "collider", "prop"}, file, entry);
    if (!j.contains("bo")) Fail(file, "has a raft but no \"bo\" point (where bots get off it)");
    auto& carrier = eng::AddTemplateChild(*root, "RaftCarrier");
    auto& shuttle = carrier.AddComponent<RaftShuttle>();
    shuttle.from = VectorAt(r, "from", file, entry);
    shuttle.to = VectorAt(r, "to", file, entry);
    shuttle.speed = Number(r, "speed", file, entry);
    shuttle.wait = Number(r, "wait", file, entry, 2.0f);
    if (shuttle.speed <= 0 || shuttle.wait < 0) Fail(file, entry + " needs a speed above 0 and a wait of 0 or more");
    carrier.SetPositionInParent(shuttle.from);
    auto& body = eng::AddTemplateChild(carrier, "Raft");
    body.SetTag("Raft");
    if (!r.contains("collider")) Fail(file, entry + " has no \"collider\" (the deck runners stand on)");
    CheckKeys(r["collider"], {"center", "size"}, file, entry + " \"collider\"");
    auto& deck = body.AddComponent<eng::HitBox>();
    deck.center = VectorAt(r["collider"], "center", file, entry + " \"collider\"");
    deck.size = VectorAt(r["collider"], "size", file, entry + " \"collider\"");
    ShapeList raftLook;
    PlaceProp(Prop(props, Text(r, "prop", file, entry), file, entry), Vec3(0.0f), 0.0f, Vec3(1.0f), raftLook);
    AddShapes(body, raftLook);
    info.hasRaft = true;
  }
  if (j.contains("bo")) Point(*root, "bo", VectorAt(j, "bo", file, "")).SetTag("bo");

  if (!info.hasCheckPoint && (!road.listIDCar.empty() || water || info.hasRaft))
    Fail(file, "has traffic or water but no \"checkPoint\" (where fallen runners return)");

  // The finish: fireworks (small until the finish blows them up) and bystanders.
  const json& fireworks = ArrayAt(j, "fireworks", file, "");
  for (size_t i = 0; i < fireworks.size(); ++i) {
    const std::string entry = Entry("firework", i);
    CheckKeys(fireworks[i], {"at", "prop", "scale"}, file, entry);
    auto& o = Point(*root, "FireWork" + std::to_string(i), VectorAt(fireworks[i], "at", file, entry));
    o.SetTag("fireWork");
    o.SetScaleInParent(Scale(fireworks[i], file, entry, 0.15f));
    ShapeList burst;
    PlaceProp(Prop(props, Text(fireworks[i], "prop", file, entry), file, entry), Vec3(0.0f), 0.0f, Vec3(1.0f), burst);
    AddShapes(o, burst);
  }
  const json& bystanders = ArrayAt(j, "bystanders", file, "");
  for (size_t i = 0; i < bystanders.size(); ++i) {
    const std::string entry = Entry("bystander", i);
    CheckKeys(bystanders[i], {"at", "yaw", "prop"}, file, entry);
    auto& o = Point(*root, "Fan" + std::to_string(i), VectorAt(bystanders[i], "at", file, entry));
    o.SetTag("botEnd");
    o.SetRotationInParent(eng::YawQuat(Number(bystanders[i], "yaw", file, entry, 0.0f) * eng::kDeg2Rad));
    o.AddComponent<eng::AnimPlayer>().controller = BystanderAnimGraph();
    o.AddComponent<Bystander>();
    ShapeList person;
    PlaceProp(Prop(props, Text(bystanders[i], "prop", file, entry), file, entry), Vec3(0.0f), 0.0f, Vec3(1.0f), person);
    AddShapes(o, person);
  }

  // Looks: a base ground under the whole segment, then the designer's shapes and props.
  ShapeList ground;
  if (j.contains("base")) {
    const json& b = j["base"];
    CheckKeys(b, {"color", "halfWidth"}, file, "\"base\"");
    const float width = Number(b, "halfWidth", file, "\"base\"", 30.0f);
    ShapeSpec s;
    s.at = {0.0f, -0.27f, 0.0f};
    s.size = {2.0f * width, 0.5f, 2.0f * half};
    s.color = Colour(b, file, "\"base\"");
    ground.push_back(s);
  }
  if (j.contains("route") && !route.empty()) {
    // A footpath where the runners run on the ground, edge to edge, so the
    // paths of neighbouring segments meet.
    const json& r = j["route"];
    CheckKeys(r, {"color", "width"}, file, "\"route\"");
    const float width = Number(r, "width", file, "\"route\"", 1.5f);
    const Vec4 colour = Colour(r, file, "\"route\"");
    std::vector<Vec3> line = route;
    line.insert(line.begin(), Vec3(route.front().x, 0.0f, -half));
    line.push_back(Vec3(route.back().x, 0.0f, half));
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (line[i].y <= 0.05f && line[i + 1].y <= 0.05f && glm::length(line[i + 1] - line[i]) > 1e-3f)
        ground.push_back(Slab(line[i], line[i + 1], width, 0.04f, 0.004f, colour, width));
  }
  ReadShapes(ArrayAt(j, "ground", file, ""), file, "ground", ground);
  ReadScenery(ArrayAt(j, "scenery", file, ""), props, file, ground);
  ground.insert(ground.end(), look.begin(), look.end());
  AddShapes(visual, ground);
  return root;
}

// ---------------------------------------------------------------------------
// Levels.

std::vector<LevelDetail> ReadLevels(const fs::path& dir, const TrackLibrary& lib, const std::vector<RoadInfo>& roads) {
  const std::string file = "levels.json";
  const json j = ReadJson(dir, file);
  CheckKeys(j, {"levels"}, file, "");
  const json& list = ArrayAt(j, "levels", file, "");
  if (list.empty()) Fail(file, "lists no level (\"levels\" must hold one at least)");
  std::vector<LevelDetail> levels;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& l = list[i];
    std::string entry = Entry("level", i);
    CheckKeys(l, {"IDLevel", "numBot", "listRoad"}, file, entry);
    LevelDetail level;
    level.IDLevel = Text(l, "IDLevel", file, entry, std::string());
    if (!level.IDLevel.empty()) entry += " (" + Quoted(level.IDLevel) + ")";
    const float bots = Number(l, "numBot", file, entry, 0.0f);
    if (bots < 0 || bots > kMaxBots || bots != std::floor(bots))
      Fail(file, entry + ": numBot " + Num(bots) + " must be a whole number 0 … " + std::to_string(kMaxBots) +
                     " (the field has four bot lanes)");
    level.numBot = static_cast<int>(bots);
    const json& roadsOf = ArrayAt(l, "listRoad", file, entry);
    if (roadsOf.empty()) Fail(file, entry + " has no road (\"listRoad\" must hold one at least)");
    int rafts = 0;
    for (size_t k = 0; k < roadsOf.size(); ++k) {
      const std::string name = roadsOf[k].is_string() ? roadsOf[k].get<std::string>() : std::string();
      const int kind = RoadTypeFromName(name.c_str());
      if (kind == 0) Fail(file, entry + ": road " + std::to_string(k + 1) + " " + Quoted(name) + " is not a road kind");
      if (!lib.roadTemplates[static_cast<size_t>(kind - 1)])
        Fail(file, entry + " uses " + name + " but roads/" + name + ".json is missing (a template per kind used)");
      if (roads[static_cast<size_t>(kind - 1)].hasRaft) ++rafts;
      level.listRoad.push_back(static_cast<RoadType>(kind));
    }
    const int first = static_cast<int>(level.listRoad.front());
    if (!roads[static_cast<size_t>(first - 1)].hasCheckPoint)
      Fail(file, entry + " starts with " + std::string(RoadTypeName(first)) +
                     ", which has no checkPoint (the player starts there)");
    if (level.listRoad.back() != RoadType::RoadEnd)
      Fail(file, entry + " ends with " + std::string(RoadTypeName(static_cast<int>(level.listRoad.back()))) +
                     " (every level ends with RoadEnd, which carries the finish)");
    if (rafts > 1)
      Fail(file, entry + " has " + std::to_string(rafts) + " segments with a raft (at most one: bots heed the first raft they find)");
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace

const eng::Node* TrackLibrary::FindCar(std::string_view name) const {
  for (const auto& car : carTemplates)
    if (car && car->name() == name) return car.get();
  return nullptr;
}

RoadController* TrackLibrary::Road(RoadType kind) const {
  const int k = static_cast<int>(kind);
  if (k < 1 || k > static_cast<int>(roadTemplates.size()) || !roadTemplates[static_cast<size_t>(k - 1)]) return nullptr;
  return roadTemplates[static_cast<size_t>(k - 1)]->GetComponent<RoadController>();
}

TrackLibrary TrackLibrary::Load(const std::string& dataDir) {
  const fs::path dir(dataDir);
  TrackLibrary lib;
  const PropTable props = ReadProps(dir);

  std::map<std::string, std::shared_ptr<eng::Node>> cars;
  std::map<std::string, CarInfo> carInfo;
  std::vector<std::string> carNames;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir / "cars", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") carNames.push_back(e.path().stem().string());
  if (ec) Fail("cars/", "cannot be read (" + ec.message() + ")");
  std::sort(carNames.begin(), carNames.end());
  for (const std::string& name : carNames) {
    auto car = ReadCar(dir, name, carInfo[name]);
    cars[name] = car;
    lib.carTemplates.push_back(car);
  }

  lib.roadTemplates.resize(kRoadTypeCount);
  std::vector<RoadInfo> roads(kRoadTypeCount);
  for (int kind = 1; kind <= kRoadTypeCount; ++kind) {
    if (!fs::exists(dir / "roads" / (std::string(RoadTypeName(kind)) + ".json"))) continue;
    lib.roadTemplates[static_cast<size_t>(kind - 1)] =
        ReadRoad(dir, kind, props, cars, carInfo, roads[static_cast<size_t>(kind - 1)]);
  }
  if (roads[static_cast<size_t>(RoadType::RoadEnd) - 1].hasWinPoint == false &&
      lib.roadTemplates[static_cast<size_t>(RoadType::RoadEnd) - 1])
    Fail("roads/RoadEnd.json", "has no \"winPoint\" (the finish of every level)");

  lib.levels = ReadLevels(dir, lib, roads);
  return lib;
}

const TrackLibrary& TrackLibrary::Shared() {
  static const TrackLibrary library = Load(DataDir());
  return library;
}

}  // namespace content
