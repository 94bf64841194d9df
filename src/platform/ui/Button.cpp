#include "platform/ui/Button.h"

namespace eng {

namespace {
// Actions may hide, destroy or rewire the button; the copy keeps the list that
// was in place when the event arrived.
void RunAll(std::vector<std::function<void()>> actions) {
  for (auto& action : actions)
    if (action) action();
}
}  // namespace

void Button::PointerDown() {
  if (!interactable || !isActiveAndEnabled()) return;
  pressed_ = true;
  RunAll(onPointerDown);
}

void Button::PointerUp(bool stillOver) {
  if (!pressed_) return;
  pressed_ = false;
  RunAll(onPointerUp);
  // A pointer-up action may have switched the button off; then there is no click.
  if (stillOver && interactable && isActiveAndEnabled()) RunAll(onClick);
}

void Button::OnDisable() { pressed_ = false; }

}  // namespace eng
