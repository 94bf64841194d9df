#include "platform/physics/WorldBox.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/physics/HitBox.h"

namespace eng {

WorldBox WorldBox::FromLocal(const Mat4& m, const Vec3& center, const Vec3& size) {
  WorldBox box;
  box.bounds = WorldBounds::FromLocal(m, center, size);
  for (int i = 0; i < 3; ++i) box.halfEdge[i] = Vec3(m[i]) * (0.5f * size[i]);
  return box;
}

WorldBox WorldBox::Of(const HitBox& c) { return FromLocal(c.node().localToWorld(), c.center, c.size); }

namespace {

float Radius(const Vec3 (&h)[3], const Vec3& axis) {
  return std::abs(glm::dot(h[0], axis)) + std::abs(glm::dot(h[1], axis)) + std::abs(glm::dot(h[2], axis));
}

// A cross product of nearly parallel (or zero) edges has no direction of its
// own; testing it would let rounding noise separate boxes that touch.
bool Degenerate(const Vec3& axis, const Vec3& u, const Vec3& v) {
  const float len2 = glm::dot(axis, axis);
  return !(len2 > 1e-10f * glm::dot(u, u) * glm::dot(v, v));
}

}  // namespace

bool WorldBox::Overlaps(const WorldBox& o) const {
  if (!bounds.Overlaps(o.bounds)) return false;
  const Vec3 d = o.bounds.center - bounds.center;
  const auto separates = [&](const Vec3& axis) {
    return std::abs(glm::dot(d, axis)) > Radius(halfEdge, axis) + Radius(o.halfEdge, axis);
  };
  const auto tryAxis = [&](const Vec3& u, const Vec3& v) {
    const Vec3 axis = glm::cross(u, v);
    return !Degenerate(axis, u, v) && separates(axis);
  };
  // Face normals of each box.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    if (tryAxis(halfEdge[j], halfEdge[k])) return false;
    if (tryAxis(o.halfEdge[j], o.halfEdge[k])) return false;
  }
  // Edge against edge.
  for (const Vec3& a : halfEdge)
    for (const Vec3& b : o.halfEdge)
      if (tryAxis(a, b)) return false;
  return true;
}

}  // namespace eng
