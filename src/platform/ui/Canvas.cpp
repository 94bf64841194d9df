/*
 * Fits the reference size to the screen with one scale for both axes, converts points through that
 * scale, and enrols the canvas with the UI system while it is switched on.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace eng {

// The smaller ratio keeps the whole reference visible: 1920 × 1080 pixels give min(1.78, 0.5625) =
// 0.5625, and Size then returns about 3413 × 1920.
float Canvas::Scale(const Vec2& screen) { return std::min(screen.x / kWidth, screen.y / kHeight); }

Vec2 Canvas::Size(const Vec2& screen) {
  const float s = Scale(screen);
  // A screen with a zero side has scale 0, which must not reach the divisions below.
  if (s <= 0.0f) return Vec2(kWidth, kHeight);
  return Vec2(std::max(kWidth, screen.x / s), std::max(kHeight, screen.y / s));
}

Vec2 Canvas::CurrentSize() {
  const Engine* engine = Engine::Current();
  return engine ? Size(engine->input.screenSize) : Vec2(kWidth, kHeight);
}

// The canvas covers the screen, its origin at the bottom left corner.
Vec2 Canvas::ScreenToCanvas(const Vec2& screenPoint, const Vec2& screen) {
  const float s = Scale(screen);
  if (s <= 0.0f) return Vec2(0.0f);
  return Vec2(screenPoint.x / s, Size(screen).y - screenPoint.y / s);
}

Vec2 Canvas::CanvasToScreen(const Vec2& canvasPoint, const Vec2& screen) {
  const float s = Scale(screen);
  return Vec2(canvasPoint.x * s, (Size(screen).y - canvasPoint.y) * s);
}

void Canvas::OnSwitchOn() { Engine::Get().GetSystem<UISystem>().AddCanvas(*this); }

void Canvas::OnSwitchOff() {
  if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->RemoveCanvas(*this);
}

}  // namespace eng
