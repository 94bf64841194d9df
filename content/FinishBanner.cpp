#include "content/FinishBanner.h"

#include "platform/core/Engine.h"
#include "race/GameManager.h"

namespace {
// A screen switched off fades out over this (real time).
constexpr double kFadeOut = 0.2;
}  // namespace

void FinishBanner::OnFrame() {
  const GameManager* gm = GameManager::instance.get();
  const double now = eng::Engine::Get().clock.unscaledTime();
  // Once a race: the director records its winner at the finish.
  if (!shown_ && gm && gm->winner && banner) {
    shown_ = true;
    banner->SetOn(true);
    hideAt_ = now + seconds;
    shownFrom_ = now;
    shownUntil_ = hideAt_;
  }
  if (hideAt_ >= 0.0 && now >= hideAt_) {
    if (banner) banner->SetOn(false);
    hideAt_ = -1.0;
  }
}

bool FinishBanner::UpBetween(double from, double to) const {
  if (!banner) return false;
  const double now = eng::Engine::Get().clock.unscaledTime();
  if (shown_) return from < shownUntil_ + kFadeOut && to >= shownFrom_;
  const GameManager* gm = GameManager::instance.get();
  return gm && gm->winner && from < now + seconds + kFadeOut && to >= now;
}
