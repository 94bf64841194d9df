#include "platform/render/SparkAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Particles.h"

namespace eng {

namespace {

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Coverage of one look at (x, y) in -1 … 1.
float Coverage(SparkLook look, float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  switch (look) {
    case SparkLook::Soft: return 1.0f - Smooth(0.2f, 1.0f, r);
    case SparkLook::Star: {
      // The star's outline: its radius swings between the points and the
      // notches five times round.
      const float a = std::atan2(y, x) + kPi / 2.0f;
      const float swing = 0.5f + 0.5f * std::cos(5.0f * a);
      const float outline = 0.42f + 0.5f * swing * swing;
      return 1.0f - Smooth(outline - 0.12f, outline, r);
    }
    case SparkLook::Streak: {
      // Bright head at the top (y = 1), thinning to nothing at the tail.
      const float along = 0.5f * (y + 1.0f);
      const float width = 0.25f + 0.55f * along;
      return (1.0f - Smooth(0.0f, width, std::abs(x))) * Smooth(0.0f, 0.8f, along) * (1.0f - Smooth(0.9f, 1.0f, along));
    }
    case SparkLook::Flake: return (1.0f - Smooth(0.8f, 0.98f, std::abs(x))) * (1.0f - Smooth(0.8f, 0.98f, std::abs(y)));
  }
  return 0.0f;
}

}  // namespace

std::vector<uint8_t> BuildSparkAtlas() {
  const int width = kSparkCell * kSparkLooks;
  std::vector<uint8_t> pixels(static_cast<size_t>(width * kSparkCell));
  for (int cell = 0; cell < kSparkLooks; ++cell)
    for (int py = 0; py < kSparkCell; ++py)
      for (int px = 0; px < kSparkCell; ++px) {
        const float x = (static_cast<float>(px) + 0.5f) / kSparkCell * 2.0f - 1.0f;
        const float y = (static_cast<float>(py) + 0.5f) / kSparkCell * 2.0f - 1.0f;
        const float c = Coverage(static_cast<SparkLook>(cell), x, y);
        pixels[static_cast<size_t>(py * width + cell * kSparkCell + px)] = static_cast<uint8_t>(
            std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
      }
  return pixels;
}

}  // namespace eng
