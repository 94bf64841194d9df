#include "content/FinishBanner.h"

#include "platform/core/Engine.h"
#include "race/GameManager.h"

void FinishBanner::OnFrame() {
  const GameManager* gm = GameManager::instance.get();
  const double now = eng::Engine::Get().clock.unscaledTime();
  // Once a race: the director records its winner at the finish.
  if (!shown_ && gm && gm->winner && banner) {
    shown_ = true;
    banner->SetOn(true);
    hideAt_ = now + seconds;
  }
  if (hideAt_ >= 0.0 && now >= hideAt_) {
    if (banner) banner->SetOn(false);
    hideAt_ = -1.0;
  }
}
