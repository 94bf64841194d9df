#include "content/FinishBanner.h"

#include <algorithm>

#include "content/PictureView.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"

namespace {
// A screen switched off fades out over this (real time).
constexpr double kFadeOut = 0.2;
// Room left between the banner and the head, and the top bar, against the
// picture's shorter side.
constexpr float kGap = 0.01f;
// The top of a runner's hat over its feet, arms thrown up or mid-flip.
constexpr float kHeadTop = 2.0f;
}  // namespace

eng::Rect FinishBanner::Letters(const eng::Rect& place) const {
  const auto* text = banner ? banner->GetComponent<eng::Text>() : nullptr;
  if (!text) return place;
  const auto* ui = eng::Engine::Get().FindSystem<eng::UISystem>();
  if (ui && ui->measureText) {
    const eng::TextFit fit = ui->measureText(*text, place);
    if (!fit.blank()) return fit.ink;
  }
  // Without a measure (headless), a line of the font's size with its
  // outline, across the middle of the box.
  const float half = 0.5f * std::min(place.size().y, text->fontSize + 2.0f * text->outlineWidth);
  const float mid = place.center().y;
  return {{place.min.x, mid - half}, {place.max.x, mid + half}};
}

bool FinishBanner::PlaceFor(const content::PictureView& view, eng::Rect& out) const {
  if (!banner) return false;
  auto* rect = banner->GetComponent<eng::UIRect>();
  if (!rect) return false;
  // The authored place: the banner's own box with the layout's offset.
  eng::Rect place = rect->CanvasRect();
  const eng::Vec2 shift = (haveAuthored_ ? authored_ : rect->offset) - rect->offset;
  place.min += shift;
  place.max += shift;
  out = place;
  const GameManager* gm = GameManager::instance.get();
  eng::Rect figure;
  if (!gm || !gm->winner) return true;
  const eng::Vec3 feet = gm->winner->node().position();
  bool front = false;
  // The top of the head straight over the feet, not the posed limbs: the
  // banner keeps still while the winner celebrates under it.
  const eng::Vec2 top = view.Pixel(feet + eng::Vec3(0, kHeadTop, 0), &front);
  if (!front || !view.Figure(feet, figure)) return true;

  const eng::Vec2 screen = view.screen;
  const float scale = eng::Canvas::Scale(screen);
  if (scale <= 0.0f) return true;
  const float canvasTop = eng::Canvas::Size(screen).y;
  const float gap = kGap * std::min(screen.x, screen.y) / scale;
  // A banner beside the winner covers nothing of it, wherever the head is.
  const float left = figure.min.x / scale, right = figure.max.x / scale;
  if (place.max.x < left || place.min.x > right) return true;
  // The head's top in canvas units (the picture's y runs down, the canvas's up).
  const float head = canvasTop - top.y / scale;
  const float lift = std::max(0.0f, head + gap - Letters(place).min.y);
  out.min.y += lift;
  out.max.y += lift;
  // The top bar: every other control of the HUD in the canvas's upper
  // half, and what stands out of them (the mini-map's ends and markers).
  float ceiling = canvasTop;
  if (const eng::Node* hud = banner->parent()) {
    for (const auto& c : hud->children()) {
      if (c.get() == banner.get() || !c->isLive()) continue;
      const auto* r = c->GetComponent<eng::UIRect>();
      if (!r || r->CanvasRect().center().y < 0.5f * canvasTop) continue;
      ceiling = std::min(ceiling, r->CanvasRect().min.y);
      for (const auto& part : c->children())
        if (const auto* pr = part->GetComponent<eng::UIRect>(); pr && part->isLive())
          ceiling = std::min(ceiling, pr->CanvasRect().min.y);
    }
  }
  const float reach = out.max.y - Letters(out).max.y;  // the box above the letters
  if (out.max.y - reach <= ceiling - gap) return true;
  const float down = out.max.y - reach - std::max(ceiling - gap, place.max.y - reach);
  out.min.y -= down;
  out.max.y -= down;
  return false;
}

void FinishBanner::OnFrame() {
  const GameManager* gm = GameManager::instance.get();
  const double now = eng::Engine::Get().clock.unscaledTime();
  // Once a race: the director records its winner at the finish.
  if (phase_ == Phase::Before && gm && gm->winner && banner) {
    phase_ = Phase::Waiting;
    shownFrom_ = now;
    shownUntil_ = now + seconds;
  }
  if (phase_ == Phase::Up && now >= shownUntil_) {
    banner->SetOn(false);
    phase_ = Phase::Gone;
  }
}

void FinishBanner::OnAfterFrame() {
  if ((phase_ != Phase::Waiting && phase_ != Phase::Up) || !banner) return;
  auto* rect = banner->GetComponent<eng::UIRect>();
  const GameManager* gm = GameManager::instance.get();
  if (!rect || !gm) return;
  if (!haveAuthored_) {
    authored_ = rect->offset;
    haveAuthored_ = true;
  }
  const double now = eng::Engine::Get().clock.unscaledTime();
  content::PictureView view;
  eng::Rect place = rect->CanvasRect();
  bool fits = true;
  if (gm->raceCamera && content::PictureView::Of(*gm->raceCamera, eng::Vec2(0.0f), view)) fits = PlaceFor(view, place);
  if (phase_ == Phase::Waiting) {
    if (!fits) {
      // Held: it comes up later, for its full time.
      shownFrom_ = now;
      shownUntil_ = now + seconds;
      return;
    }
    phase_ = Phase::Up;
    banner->SetOn(true);
  }
  rect->offset.y += place.min.y - rect->CanvasRect().min.y;
}

bool FinishBanner::UpBetween(double from, double to) const {
  if (!banner) return false;
  const double now = eng::Engine::Get().clock.unscaledTime();
  if (phase_ != Phase::Before) return from < shownUntil_ + kFadeOut && to >= shownFrom_;
  const GameManager* gm = GameManager::instance.get();
  return gm && gm->winner && from < now + seconds + kFadeOut && to >= now;
}
