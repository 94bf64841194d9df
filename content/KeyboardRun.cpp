#include "content/KeyboardRun.h"

#include "platform/core/Engine.h"
#include "runners/ButtonControll.h"

void KeyboardRun::Update() {
  ButtonControll* b = button.get();
  if (!b) return;
  const auto& input = eng::Engine::Get().input;
  if (input.GetKeyDown(eng::Key::Space) && !held_) {
    held_ = true;
    b->OnPointerDown();
  } else if (input.GetKeyUp(eng::Key::Space) && held_) {
    held_ = false;
    b->OnPointerUp();
  }
}
