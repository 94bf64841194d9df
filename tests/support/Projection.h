// Where a scene's camera puts a world point on the picture, as the renderer
// draws it: pixels from the top left of a picture of `screen` size.
#pragma once

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"

namespace test {

inline eng::Vec2 Project(const eng::Node& camera, const eng::Vec3& world, eng::Vec2 screen, bool* inFront) {
  const auto* cam = camera.GetComponent<eng::Camera>();
  const eng::Vec3 v = glm::inverse(camera.rotation()) * (world - camera.position());
  *inFront = v.z > 0.1f;
  const float aspect = screen.x / screen.y;
  const float t = std::tan(cam->VerticalViewFor(aspect) * 0.5f);
  const float nx = v.x / v.z / (t * aspect), ny = v.y / v.z / t;
  return {(nx + 1) * 0.5f * screen.x, (1 - (ny + 1) * 0.5f) * screen.y};
}

}  // namespace test
