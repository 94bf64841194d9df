#include "content/FocusPause.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace content {

void PauseOnFocusLost(eng::Engine& engine) {
  eng::GameObject* pause = engine.Find("BtnPause");
  if (!pause || !pause->activeInHierarchy() || engine.clock.timeScale() == 0) return;
  // Through the button itself, so the pause is exactly the player's.
  eng::UISystem::QueueAt(engine.input, *pause, eng::PointerPhase::Down, 9);
  eng::UISystem::QueueAt(engine.input, *pause, eng::PointerPhase::Up, 9);
}

}  // namespace content
