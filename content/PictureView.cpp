/*
 * Projects between world space and picture pixels with a pinhole model. Of must succeed first,
 * because the other methods divide or scale by the values it fills in.
 */
#include "content/PictureView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace content {

bool PictureView::Of(const eng::Node& camera, eng::Vec2 screen, PictureView& out) {
  const auto* lens = camera.GetComponent<eng::Camera>();
  if (!lens) return false;
  if (!(screen.x > 0.0f && screen.y > 0.0f))
    if (const eng::Engine* engine = eng::Engine::Current()) screen = engine->input.screenSize;
  // Without a usable engine screen the canvas size stands in, so the aspect never divides by zero.
  if (!(screen.x > 0.0f && screen.y > 0.0f)) screen = {eng::Canvas::kWidth, eng::Canvas::kHeight};
  out.eye = camera.position();
  out.look = camera.rotation();
  out.screen = screen;
  out.aspect = screen.x / screen.y;
  out.tanUp = std::tan(0.5f * lens->VerticalViewFor(out.aspect));
  return true;
}

eng::Vec2 PictureView::Pixel(const eng::Vec3& world, bool* inFront) const {
  const eng::Vec3 v = glm::inverse(look) * (world - eye);
  *inFront = v.z > 0.1f;
  // Clamping the depth avoids dividing by zero or mirroring points behind the camera; their pixel
  // is meaningless, so check inFront.
  const float z = std::max(v.z, 0.1f);
  // With tanUp 0.5, aspect 0.5 and a 1000 by 2000 screen, v = (1, 1, 4) gives nx 1, ny 0.5, hence
  // pixel (1000, 500).
  const float nx = v.x / z / (tanUp * aspect), ny = v.y / z / tanUp;
  return {(nx + 1.0f) * 0.5f * screen.x, (1.0f - ny) * 0.5f * screen.y};
}

eng::Vec3 PictureView::World(const eng::Vec2& pixel, float depth) const {
  const float nx = pixel.x / screen.x * 2.0f - 1.0f, ny = 1.0f - pixel.y / screen.y * 2.0f;
  // Depth runs along the view axis, not the slanted ray, which makes this the inverse of Pixel.
  return eye + look * (eng::Vec3(nx * tanUp * aspect, ny * tanUp, 1.0f) * depth);
}

bool PictureView::Figure(const eng::Vec3& feet, eng::Rect& out) const {
  // Starts inside out so the first corner in front sets both ends; it stays so when false is
  // returned.
  out = {eng::Vec2(std::numeric_limits<float>::max()), eng::Vec2(std::numeric_limits<float>::lowest())};
  bool seen = false;
  for (int k = 0; k < 8; ++k) {
    const eng::Vec3 corner = feet + eng::Vec3(k & 1 ? 0.5f : -0.5f, k & 2 ? kFigureHeight : 0.0f, k & 4 ? 0.5f : -0.5f);
    bool front = false;
    const eng::Vec2 at = Pixel(corner, &front);
    if (!front) continue;
    seen = true;
    out.min = glm::min(out.min, at);
    out.max = glm::max(out.max, at);
  }
  return seen;
}

}  // namespace content
