/*
 * Turns Space going down and up into paired presses and releases: held_ drops a release whose
 * press was not passed on.
 */
#include "content/KeyboardRun.h"

#include "platform/core/Engine.h"
#include "runners/ButtonControll.h"

void KeyboardRun::OnFrame() {
  ButtonControll* b = button.get();
  if (!b) return;
  const auto& input = eng::Engine::Get().input;
  if (input.WentDown(eng::Key::Space) && !held_) {
    held_ = true;
    b->OnPointerDown();
  } else if (input.WentUp(eng::Key::Space) && held_) {
    held_ = false;
    b->OnPointerUp();
  }
}
