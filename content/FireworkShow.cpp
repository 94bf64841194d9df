#include "content/FireworkShow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/Visual.h"

namespace {
// The finish grows a firework from its small authored scale to a large one.
constexpr float kSetOffScale = 0.8f;
}  // namespace

void FireworkShow::OnBeforeFirstFrame() {
  for (eng::Visual* v : node().GetComponents<eng::Visual>()) {
    const float len = glm::length(v->offset);
    sparks_.push_back({v, len > 1e-4f ? v->offset / len : eng::Vec3(0.0f), v->size, v->color});
  }
  Place(0.0f);
}

void FireworkShow::OnFrame() {
  if (!setOff_) {
    if (node().scaleInParent().x < kSetOffScale) return;
    setOff_ = true;
    clock_ = -delaySeconds;
  }
  // Real time: the finish slows nothing, but the show goes on while the
  // result screen waits, paused or not.
  clock_ += eng::RealFrameSeconds();
  Place(clock_ < 0.0f ? 0.0f : std::fmod(clock_, shellSeconds) / shellSeconds);
}

// t runs 0 … 1 through one shell: 0 … 0.25 the rise, then the burst opens
// and the sparks drift down, shrinking and fading out by 1.
void FireworkShow::Place(float t) {
  const bool shown = setOff_ && clock_ >= 0.0f;
  for (const Spark& s : sparks_) {
    eng::Visual& v = *s.visual;
    if (!shown) {
      v.offset = eng::Vec3(0.0f);
      v.size = eng::Vec3(0.0f);
      continue;
    }
    if (t < 0.25f) {
      const float up = t / 0.25f;
      v.offset = eng::Vec3(0.0f, -rise * (1.0f - up * (2.0f - up)), 0.0f);  // slowing as it climbs
      v.size = s.direction == eng::Vec3(0.0f) ? s.size * 0.5f : eng::Vec3(0.0f);
      v.color = s.color;
      continue;
    }
    const float open = (t - 0.25f) / 0.75f;  // 0 … 1
    const float spread = 1.0f - (1.0f - open) * (1.0f - open) * (1.0f - open);
    const float fall = 0.9f * open * open;
    v.offset = s.direction * (0.9f * spread) - eng::Vec3(0.0f, fall, 0.0f);
    const float fade = open < 0.6f ? 1.0f : 1.0f - (open - 0.6f) / 0.4f;
    v.size = s.size * std::max(0.0f, 0.35f + 0.65f * fade);
    v.color = eng::Vec4(eng::Vec3(s.color), s.color.a * std::max(0.0f, fade));
  }
}
