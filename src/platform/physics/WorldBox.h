// A collider's box as it sits in the world this step: its centre and its three
// half-edges after the object's full transform. A rotated, scaled or sheared
// box is a parallelepiped, so the overlap test is the separating-axis test on
// the face normals of both boxes and the cross products of their edges; the
// projected radius on an axis is the sum of the half-edges' projections, which
// holds for any parallelepiped, not only right-angled boxes.
#pragma once

#include <cmath>

#include "platform/core/Math.h"

namespace eng {

class HitBox;

// The world-axis-aligned box around a collider's box: all the sweep needs.
struct WorldBounds {
  Vec3 center{0.0f};
  Vec3 extent{0.0f};  // half size

  // `center` and `size` are in the local space that `m` maps to the world.
  // Inline: the step computes this for every collider.
  static WorldBounds FromLocal(const Mat4& m, const Vec3& center, const Vec3& size) {
    WorldBounds b;
    b.center = Vec3(m[3]) + Vec3(m[0]) * center.x + Vec3(m[1]) * center.y + Vec3(m[2]) * center.z;
    b.extent = glm::abs(Vec3(m[0])) * std::abs(0.5f * size.x) + glm::abs(Vec3(m[1])) * std::abs(0.5f * size.y) +
               glm::abs(Vec3(m[2])) * std::abs(0.5f * size.z);
    return b;
  }
  // Touching counts.
  bool Overlaps(const WorldBounds& o) const {
    const Vec3 d = glm::abs(center - o.center);
    const Vec3 r = extent + o.extent;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
  }
};

struct WorldBox {
  WorldBounds bounds;
  Vec3 halfEdge[3] = {Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};

  static WorldBox FromLocal(const Mat4& localToWorld, const Vec3& center, const Vec3& size);
  static WorldBox Of(const HitBox& c);

  // Touching faces count as overlapping.
  bool Overlaps(const WorldBox& other) const;
};

}  // namespace eng
