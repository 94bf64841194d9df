// A horizontal slider from 0 to 1: pressing or dragging along it sets the
// value; each change runs the value-changed actions.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace eng {

class Slider : public ComponentT<Slider> {
 public:
  bool acceptsInput = true;
  std::vector<std::function<void(float)>> whenMoved;

  float value() const { return value_; }
  // Sets the value (clamped to 0 … 1); runs the actions when it changed.
  void SetValue(float v);
  // Sets it without running the actions (authoring).
  void SetValueQuietly(float v);

 private:
  float value_ = 1.0f;
};

}  // namespace eng
