// The root of a UI tree: a reference size of 1080 × 1920 (portrait) scaled to
// fit the screen, centred. Canvases draw and take pointers in `sortOrder`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class Canvas : public ComponentT<Canvas> {
 public:
  static constexpr float kWidth = 1080.0f;
  static constexpr float kHeight = 1920.0f;
  int sortOrder = 0;

  // Screen pixels (origin top left) to canvas units and back, for a screen of
  // `screen` pixels.
  static Vec2 ScreenToCanvas(const Vec2& screenPoint, const Vec2& screen);
  static Vec2 CanvasToScreen(const Vec2& canvasPoint, const Vec2& screen);
  static float Scale(const Vec2& screen);

  // An enabled canvas takes part in the UI system's hit tests.
  void OnSwitchOn() override;
  void OnSwitchOff() override;
};

}  // namespace eng
