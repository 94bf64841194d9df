/*
 * Narrows the vertical view once the horizontal one would pass its limit: at 16:9, 60 and 70
 * degrees give about 43.
 */
#include "platform/core/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Camera::VerticalViewFor(float aspect) const {
  const float vertical = verticalViewDegrees * kDeg2Rad;
  if (!(aspect > 0.0f)) return vertical;
  const float widest = std::tan(0.5f * maxHorizontalViewDegrees * kDeg2Rad);
  const float wide = std::tan(0.5f * vertical) * aspect;
  if (wide <= widest) return vertical;
  return 2.0f * std::atan(widest / aspect);
}

}  // namespace eng
