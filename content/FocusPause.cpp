#include "content/FocusPause.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"
#include "race/GameManager.h"

namespace content {

void PauseOnFocusLost(eng::Engine& engine) {
  eng::Node* pause = engine.Find("BtnPause");
  if (!pause || !pause->isLive()) return;
  // Frozen already, unless the resume countdown is about to let the race run
  // while the player is away.
  const bool resuming = GameManager::instance && GameManager::instance->CountingToResume();
  if (engine.clock.gameTimeScale() == 0 && !resuming) return;
  // Through the button itself, so the pause is exactly the player's.
  eng::UISystem::QueueAt(engine.input, *pause, eng::PointerPhase::Down, 9);
  eng::UISystem::QueueAt(engine.input, *pause, eng::PointerPhase::Up, 9);
}

}  // namespace content
