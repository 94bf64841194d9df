#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace eng {

float Canvas::Scale(const Vec2& screen) { return std::min(screen.x / kWidth, screen.y / kHeight); }

namespace {
// Screen pixels of the canvas's bottom left corner, measured from the top left.
Vec2 Letterbox(const Vec2& screen, float scale) {
  return Vec2((screen.x - Canvas::kWidth * scale) * 0.5f, (screen.y - Canvas::kHeight * scale) * 0.5f);
}
}  // namespace

Vec2 Canvas::ScreenToCanvas(const Vec2& screenPoint, const Vec2& screen) {
  const float s = Scale(screen);
  if (s <= 0.0f) return Vec2(0.0f);
  const Vec2 off = Letterbox(screen, s);
  return Vec2((screenPoint.x - off.x) / s, kHeight - (screenPoint.y - off.y) / s);
}

Vec2 Canvas::CanvasToScreen(const Vec2& canvasPoint, const Vec2& screen) {
  const float s = Scale(screen);
  const Vec2 off = Letterbox(screen, s);
  return Vec2(off.x + canvasPoint.x * s, off.y + (kHeight - canvasPoint.y) * s);
}

void Canvas::OnSwitchOn() { Engine::Get().GetSystem<UISystem>().AddCanvas(*this); }

void Canvas::OnSwitchOff() {
  if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->RemoveCanvas(*this);
}

}  // namespace eng
