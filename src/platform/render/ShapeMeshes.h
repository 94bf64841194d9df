// The low-poly shapes of Visual as flat-shaded triangle lists in a
// unit box (-0.5 … 0.5 on every axis): every triangle has its own three
// vertices carrying the face normal, so faces read as facets. The renderer
// scales them by the mesh's size.
//
//   Box       the unit cube
//   Cylinder  axis along y, 16 sides, capped
//   Sphere    an icosahedron subdivided once (80 faces)
//   Plane     one upward-facing square at y = 0 (size.y does not matter)
//   Cone      base at y = -0.5, apex at y = +0.5, 16 sides
//   Wedge     a ramp: full height at z = +0.5, falling to the ground at z = -0.5
//   Bevel     the unit cube with its edges and corners cut at a tenth of a side
//   Capsule   a cylinder along y with domed ends (each a fifth of the height)
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Visual.h"

namespace eng {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

inline constexpr int kShapeCount = 8;
inline constexpr int kRoundSides = 16;

// Triangles wind counter-clockwise seen from outside (right-handed).
std::vector<MeshVertex> BuildShapeMesh(Shape shape);

}  // namespace eng
