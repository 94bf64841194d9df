#include "content/FocusPause.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace content {

void PauseOnFocusLost(eng::Engine& engine) {
  eng::GameObject* pause = engine.Find("BtnPause");
  if (!pause || !pause->activeInHierarchy() || engine.clock.timeScale() == 0) return;
  // Through the button itself, so the pause is exactly the player's.
  const eng::Vec2 at = eng::UISystem::ScreenCenter(*pause);
  engine.input.QueuePointer({eng::PointerPhase::Down, 9, at});
  engine.input.QueuePointer({eng::PointerPhase::Up, 9, at});
}

}  // namespace content
