#include "platform/ui/Slider.h"

#include <algorithm>

namespace eng {

void Slider::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  auto actions = whenMoved;  // an action may change the list
  for (auto& action : actions)
    if (action) action(value_);
}

void Slider::SetValueQuietly(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

}  // namespace eng
