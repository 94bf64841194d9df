#include "content/GoSign.h"

#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"

void GoSign::OnFrame() {
  const double now = eng::Engine::Get().clock.unscaledTime();
  const bool counting = countDown && countDown->isLive();
  // The countdown panel goes as its last second ends, with "0" as the digit;
  // a countdown cut short (a pause) leaves another digit behind.
  if (counting_ && !counting && digits && digits->text == "0" && sign) {
    sign->SetOn(true);
    hideAt_ = now + seconds;
  }
  counting_ = counting;
  if (hideAt_ >= 0.0 && (now >= hideAt_ || counting)) {
    if (sign) sign->SetOn(false);
    hideAt_ = -1.0;
  }
}
