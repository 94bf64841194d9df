/*
 * Turns lists of shapes from JSON into meshes on nodes. ReadShapes writes each entry out into a
 * flat ShapeList with its repeats expanded, and ReadProps keeps such lists by name. PlaceProp
 * copies a named list into another one, scaled, turned and moved, while Strip generates slabs
 * along a path into the same kind of list. AddShapes comes last and makes one mesh per entry. It
 * groups shapes that touch, which works only within one list, so callers gather what belongs to a
 * node before calling it.
 */
#include "content/track/ShapeLists.h"

#include <algorithm>
#include <cmath>

#include "content/Shapes.h"
#include "platform/path/CurvePath.h"

namespace content::track {

using eng::Quat;
using eng::Vec3;
using eng::Vec4;

namespace {

const Schema kShapeFields = {
    {"shape", Kind::Text},
    {"at", Kind::Point, Within(kMaxCoordinate)},
    {"size", Kind::Point, Above(0.0, kMaxSize)},
    {"rot", Kind::Point, Within(kMaxDegrees)},
    {"color", Kind::Colour},
    {"shadow", Kind::Flag},
    {"unlit", Kind::Flag},
    {"noShadows", Kind::Flag},
    {"repeat", Kind::Object},
};

const Schema kRepeatFields = {
    {"count", Kind::Whole, Between(1, kMaxRepeat), Need::Required},
    {"step", Kind::Point, Within(kMaxCoordinate), Need::Required},
};

const Schema kSceneryFields = {
    {"prop", Kind::Text, {}, Need::Required},
    {"at", Kind::Point, Within(kMaxCoordinate), Need::Required},
    {"yaw", Kind::Number, Within(kMaxDegrees)},
    {"scale", Kind::Scale, Above(0.0, kMaxScale)},
    {"repeat", Kind::Object},
};

eng::Shape ShapeKind(const std::string& name, const std::string& file, const std::string& what) {
  static const std::map<std::string, eng::Shape> kinds = {
      {"box", eng::Shape::Box},     {"cylinder", eng::Shape::Cylinder}, {"sphere", eng::Shape::Sphere},
      {"plane", eng::Shape::Plane}, {"cone", eng::Shape::Cone},         {"wedge", eng::Shape::Wedge},
      {"bevel", eng::Shape::Bevel}, {"capsule", eng::Shape::Capsule}};
  auto it = kinds.find(name);
  if (it == kinds.end())
    Fail(file, what + ": unknown shape " + Quoted(name) + " (box, cylinder, sphere, plane, cone or wedge)");
  return it->second;
}

// "repeat": {"count": n, "step": [dx, dy, dz]} places an entry n times.
void Repeat(const Json& entry, const std::string& file, const std::string& what, int& count, Vec3& step) {
  // Without "repeat" the caller still gets a count of 1 and a zero step, so its loop places the
  // entry once.
  count = 1;
  step = Vec3(0.0f);
  const auto it = entry.find("repeat");
  if (!it) return;
  Check(*it, kRepeatFields, file, what + " \"repeat\"");
  count = WholeOr(*it, "count", 1);
  step = PointOr(*it, "step");
}

// Called before anything is added, so a huge count fails before the list grows. What is already in
// the list counts too.
void MakeRoom(const ShapeList& out, size_t more, const std::string& file, const std::string& what) {
  if (out.size() + more > kMaxShapes)
    Fail(file, what + " makes more than " + std::to_string(kMaxShapes) + " shapes (check its \"repeat\" counts)");
}

// Turned about z (roll), then x (pitch), then y (yaw), in degrees.
Quat Euler(const Vec3& degrees) {
  return eng::YawQuat(degrees.y * eng::kDeg2Rad) * glm::angleAxis(degrees.x * eng::kDeg2Rad, Vec3(1, 0, 0)) *
         glm::angleAxis(degrees.z * eng::kDeg2Rad, Vec3(0, 0, 1));
}

}  // namespace

// Gives the rotation that takes +z onto `forward` with the top kept as upright as possible. A zero
// vector cannot be normalised, so callers must pass a real direction.
Quat LookAlong(const Vec3& forward) {
  const Vec3 f = glm::normalize(forward);
  Vec3 right = glm::cross(Vec3(0, 1, 0), f);
  // Straight up or down, the cross product with the y axis vanishes, so x stands in as the
  // right-hand side.
  right = glm::length(right) > 1e-5f ? glm::normalize(right) : Vec3(1, 0, 0);
  const Vec3 up = glm::cross(f, right);
  Quat q = glm::normalize(glm::quat_cast(glm::mat3(right, up, f)));
  // q and -q are the same turn; picking the one with w not below 0 gives one form for each
  // direction.
  if (q.w < 0.0f) q = -q;
  return q;
}

void ReadShapes(const Json& list, const std::string& file, const std::string& what, ShapeList& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    // Messages count entries from 1, while the loop counts from 0.
    const std::string entry = what + " " + std::to_string(i + 1);
    Check(s, kShapeFields, file, entry);
    ShapeEntry piece;
    piece.shape = ShapeKind(TextOr(s, "shape", "box"), file, entry);
    piece.at = PointOr(s, "at");
    piece.size = PointOr(s, "size", Vec3(1.0f));
    piece.rotation = Euler(PointOr(s, "rot"));
    piece.color = ColourOr(s, "color");
    piece.shadow = FlagOr(s, "shadow");
    piece.unlit = FlagOr(s, "unlit");
    piece.noShadows = FlagOr(s, "noShadows");
    int count;
    Vec3 step;
    Repeat(s, file, entry, count, step);
    MakeRoom(out, static_cast<size_t>(count), file, entry);
    for (int k = 0; k < count; ++k) {
      // The piece moves after it is stored, so the first copy stands at "at" itself: x 1 with a
      // step of 2 and a count of 3 gives 1, 3 and 5.
      out.push_back(piece);
      piece.at += step;
    }
  }
}

PropTable ReadProps(const std::string& dir) {
  const std::string file = "props.json";
  const Json j = ReadJson(dir, file);
  if (!j.isObject()) Fail(file, "must be an object of named shape lists");
  PropTable props;
  for (const auto& [name, shapes] : j.members()) {
    if (!shapes.isList() || shapes.empty()) Fail(file, "prop " + Quoted(name) + " must be a non-empty list of shapes");
    // The list for this name is created empty and filled in place, so the shape limit applies to
    // each prop on its own here and again when props are placed.
    ReadShapes(shapes, file, "prop " + Quoted(name) + " shape", props[name]);
  }
  return props;
}

void PlaceProp(const ShapeList& prop, const Vec3& at, float yawDegrees, const Vec3& scale, const std::string& file,
               ShapeList& out) {
  MakeRoom(out, prop.size(), file, "placing its props");
  const Quat yaw = eng::YawQuat(yawDegrees * eng::kDeg2Rad);
  // Takes each shape by value, so the prop in the table stays as it was for the next placing.
  for (ShapeEntry s : prop) {
    // Scale first, then turn, then move: a shape 1 unit out in a prop of scale 2 ends up 2 units
    // from `at`, in the turned direction.
    s.at = at + yaw * (s.at * scale);
    s.size *= scale;
    s.rotation = yaw * s.rotation;
    out.push_back(s);
  }
}

// Returns a reference into the table, so it holds only as long as the table does.
const ShapeList& Prop(const PropTable& props, const std::string& name, const std::string& file,
                      const std::string& what) {
  auto it = props.find(name);
  if (it == props.end()) Fail(file, what + ": unknown prop " + Quoted(name) + " (props.json lists the props)");
  return it->second;
}

void ReadScenery(const Json& list, const PropTable& props, const std::string& file, ShapeList& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& p = list[i];
    const std::string entry = Entry("scenery", i);
    Check(p, kSceneryFields, file, entry);
    const ShapeList& prop = Prop(props, TextOr(p, "prop"), file, entry);
    Vec3 at = PointOr(p, "at");
    const float yaw = NumberOr(p, "yaw", 0.0f);
    const Vec3 scale = ScaleOr(p, "scale", 1.0f);
    int count;
    Vec3 step;
    Repeat(p, file, entry, count, step);
    // Each copy has the same turn and scale and only moves on by the step. PlaceProp checks the
    // shape limit again for each one.
    for (int k = 0; k < count; ++k, at += step) PlaceProp(prop, at, yaw, scale, file, out);
  }
}

namespace {

// Shapes standing above the ground that touch one another make one thing to
// see through (a bridge's deck with its rails and piers, a tree's trunk and
// crown): they get one fade group. What lies flat on the ground (roads,
// pavements) joins nothing, or everything on a segment would be one thing.
constexpr float kStandsAbove = 0.15f;
// Added on every side of both boxes, so two shapes up to 0.06 apart still count as touching.
constexpr float kTouching = 0.03f;
// Every standing shape is compared with every other one, which at 4000 is about 8 million pairs.
constexpr size_t kMostGrouped = 4000;  // beyond, each shape fades alone

// Puts an axis-aligned box round each shape and merges those that overlap. The result has one
// number per shape, in the same order: 0 for no group, otherwise a number shared by the whole
// group. The numbers need not be consecutive.
std::vector<int> FadeGroups(const ShapeList& shapes) {
  const size_t n = shapes.size();
  std::vector<int> group(n, 0);
  if (n > kMostGrouped) return group;
  std::vector<Vec3> lo(n), hi(n);
  std::vector<size_t> standing;
  for (size_t i = 0; i < n; ++i) {
    const glm::mat3 r = glm::mat3_cast(shapes[i].rotation);
    // Half extents of the box round a turned shape: each axis of the rotation, made positive,
    // times the size along it. A 4 × 1 × 1 box turned 90° about y gets 0.5, 0.5, 2.
    const Vec3 h = 0.5f * (glm::abs(r[0]) * shapes[i].size.x + glm::abs(r[1]) * shapes[i].size.y +
                           glm::abs(r[2]) * shapes[i].size.z);
    lo[i] = shapes[i].at - h - kTouching;
    hi[i] = shapes[i].at + h + kTouching;
    // The top includes the touching margin, so a shape stands once its real top is above 0.12.
    if (hi[i].y > kStandsAbove) standing.push_back(i);
  }
  std::vector<size_t> parent(n);
  for (size_t i = 0; i < n; ++i) parent[i] = i;
  // Follows the links to the group's representative and shortens the chain on the way, which keeps
  // later lookups quick.
  auto root = [&parent](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (size_t a = 0; a < standing.size(); ++a)
    for (size_t b = a + 1; b < standing.size(); ++b) {
      const size_t i = standing[a], j = standing[b];
      // Overlap is needed on all three axes. Groups chain: a rail touching a deck that touches a
      // pier puts all three together, even if rail and pier are apart.
      if (glm::all(glm::lessThanEqual(lo[i], hi[j])) && glm::all(glm::lessThanEqual(lo[j], hi[i])))
        parent[root(i)] = root(j);
    }
  // Adding 1 keeps 0 free for ungrouped shapes, since the representative may be index 0. A
  // standing shape that touches nothing gets a group of its own.
  for (size_t i : standing) group[i] = static_cast<int>(root(i)) + 1;
  return group;
}

}  // namespace

// Group numbers start afresh on each call, so equal numbers on two objects do not mean the same
// group.
void AddShapes(eng::Node& object, const ShapeList& shapes) {
  const std::vector<int> groups = FadeGroups(shapes);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const ShapeEntry& s = shapes[i];
    auto& mesh = AddShape(object, s.shape, s.at, s.size, s.color);
    mesh.fadeGroup = groups[i];
    mesh.rotation = s.rotation;
    mesh.castShadow = s.shadow;
    mesh.unlit = s.unlit;
    mesh.noShadowsOn = s.noShadows;
  }
}

// The slab hangs below its lift: thickness 0.04 and lift 0.004 put the centre at -0.016 and the
// top at 0.004 above a level line. Half of `extra` goes on each end. The two points must differ,
// as LookAlong needs a direction.
ShapeEntry Slab(const Vec3& a, const Vec3& b, float width, float thickness, float lift, const Vec4& colour,
                float extra) {
  ShapeEntry s;
  const Vec3 d = b - a;
  s.at = (a + b) * 0.5f + Vec3(0.0f, lift - thickness * 0.5f, 0.0f);
  s.size = {width, thickness, glm::length(d) + extra};
  s.rotation = LookAlong(d);
  s.color = colour;
  return s;
}

void Strip(const std::vector<Vec3>& line, float width, float thickness, float lift, const Vec4& colour,
           ShapeList& out) {
  if (line.size() < 2) return;
  const eng::CurvePath curve(line, false);
  const float length = curve.length();
  // Written as a negated comparison so that a length that is not a number returns as well.
  if (!(length > 1e-3f)) return;
  // Counted in whole steps: a long path cannot run the loop away.
  constexpr float kStep = 0.5f;
  // A length of 3.2 gives 7 steps of about 0.46. Beyond 2000 units the count stays at 4000 and the
  // steps grow longer instead.
  const int steps = std::clamp(static_cast<int>(std::ceil(length / kStep)), 1, 4000);
  auto onGround = [](const Vec3& p) { return p.y <= 0.05f; };
  Vec3 previous = curve.PointAt(0.0f, eng::EndOfPath::Stop);
  Vec3 direction(0.0f);
  for (int k = 1; k <= steps; ++k) {
    const Vec3 next = curve.PointAt(length * static_cast<float>(k) / static_cast<float>(steps), eng::EndOfPath::Stop);
    const Vec3 d = next - previous;
    // Both ends must be on the ground, so a stretch that climbs onto something is left bare. The
    // length test keeps a zero direction away from Slab and normalize.
    if (onGround(previous) && onGround(next) && glm::length(d) > 1e-4f) {
      out.push_back(Slab(previous, next, width, thickness, lift, colour, 0.02f));
      const Vec3 along = glm::normalize(d);
      // Where the path bends, a disc fills the wedge between two slabs.
      if (direction != Vec3(0.0f) && glm::dot(direction, along) < 0.9994f) {
        ShapeEntry disc;
        disc.shape = eng::Shape::Cylinder;
        disc.at = previous + Vec3(0.0f, lift - thickness * 0.5f, 0.0f);
        disc.size = {width, thickness, width};
        disc.color = colour;
        out.push_back(disc);
      }
      direction = along;
    } else {
      // Forgets the last direction, so no disc is put where the strip starts again after a gap.
      direction = Vec3(0.0f);
    }
    // Moves on over skipped steps too, so a strip resumes where the path is back on the ground and
    // does not bridge the gap.
    previous = next;
  }
}

}  // namespace content::track
