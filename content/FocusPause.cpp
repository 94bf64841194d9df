#include "content/FocusPause.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace content {

void PauseOnFocusLost(eng::Engine& engine) {
  eng::Node* pause = engine.Find("BtnPause");
  if (!pause || !pause->isLive() || engine.clock.gameTimeScale() == 0) return;
  // Through the button itself, so the pause is exactly the player's.
  eng::UISystem::QueueAt(engine.input, *pause, eng::PointerPhase::Down, 9);
  eng::UISystem::QueueAt(engine.input, *pause, eng::PointerPhase::Up, 9);
}

}  // namespace content
