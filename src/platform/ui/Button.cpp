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
  if (!acceptsInput || !isRunning()) return;
  pressed_ = true;
  RunAll(whenPressed);
}

void Button::PointerUp(bool stillOver) {
  if (!pressed_) return;
  pressed_ = false;
  RunAll(whenReleased);
  // A pointer-up action may have switched the button off; then there is no click.
  if (stillOver && acceptsInput && isRunning()) RunAll(whenClicked);
}

void Button::OnSwitchOff() { pressed_ = false; }

}  // namespace eng
