// The root of a UI tree. Its reference size, 1080 × 1920 (portrait), is
// scaled to fit the screen, and the canvas then grows along the screen's
// longer side to cover all of it: on a wide screen it is wider than 1080
// units, on a tall phone taller than 1920, so that controls anchored to an
// edge sit at the real edge and a stretched backdrop covers the whole
// screen. Canvases draw and take pointers in `sortOrder`.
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
  // The canvas's size in canvas units on a screen of `screen` pixels; on the
  // running engine's screen (the reference size without an engine).
  static Vec2 Size(const Vec2& screen);
  static Vec2 CurrentSize();

  // An enabled canvas takes part in the UI system's hit tests.
  void OnSwitchOn() override;
  void OnSwitchOff() override;
};

}  // namespace eng
