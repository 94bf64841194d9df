// Looks are data: shapes (Visual boxes, cylinders, ...) listed per car and
// per segment, and named groups of shapes ("props": a tree, a lamp) that
// segments place. A template keeps all its shapes on one "Visual" (or
// "Body") child: few objects to copy, and the objects the game looks things
// up on stay small.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/track/JsonFields.h"
#include "platform/core/Node.h"
#include "platform/core/Visual.h"

namespace content::track {

struct ShapeEntry {
  eng::Shape shape = eng::Shape::Box;
  eng::Vec3 at{0.0f};
  eng::Vec3 size{1.0f};
  eng::Quat rotation = eng::IdentityQuat();
  eng::Vec4 color{1.0f};
  bool shadow = false;
  bool unlit = false;
  bool noShadows = false;  // no blob shadow falls on it (water)
};

using ShapeList = std::vector<ShapeEntry>;
using PropTable = std::map<std::string, ShapeList>;

// The most shapes one template or prop may hold: far above any drawn so far,
// and a repeat of a repeat cannot fill the memory.
constexpr size_t kMaxShapes = 20000;

// Appends the shapes of `list` (each one an entry "`what` n") to `out`.
void ReadShapes(const Json& list, const std::string& file, const std::string& what, ShapeList& out);
// props.json: an object of named, non-empty shape lists.
PropTable ReadProps(const std::string& dir);
const ShapeList& Prop(const PropTable& props, const std::string& name, const std::string& file,
                      const std::string& what);
// A prop placed at `at`, turned by `yaw` degrees and scaled.
void PlaceProp(const ShapeList& prop, const eng::Vec3& at, float yawDegrees, const eng::Vec3& scale,
               const std::string& file, ShapeList& out);
// "scenery": [{"prop": name, "at": [...], "yaw": deg, "scale": s, "repeat": {...}}]
void ReadScenery(const Json& list, const PropTable& props, const std::string& file, ShapeList& out);
void AddShapes(eng::Node& object, const ShapeList& shapes);

// A flat box from `a` to `b` (lengthened by `extra`), its top `lift` above them.
ShapeEntry Slab(const eng::Vec3& a, const eng::Vec3& b, float width, float thickness, float lift,
                const eng::Vec4& colour, float extra = 0.0f);
// A flat strip `width` wide along the smooth curve through `line`, where it
// lies on the ground (y within 0.05 of 0): short slabs along the curve with a
// disc at each bend, so a curved path shows no steps at its corners.
void Strip(const std::vector<eng::Vec3>& line, float width, float thickness, float lift, const eng::Vec4& colour,
           ShapeList& out);
// The rotation that turns local +z onto `forward`, keeping local +y up.
eng::Quat LookAlong(const eng::Vec3& forward);

}  // namespace content::track
