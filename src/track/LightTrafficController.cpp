#include "track/LightTrafficController.h"

namespace {

void Show(const eng::Ref<eng::Node>& lamp, bool on) {
  if (eng::Node* o = lamp.get()) o->SetOn(on);
}

}  // namespace

void LightTrafficController::OnBeforeFirstFrame() { StartRoutine(StartLight()); }

// The steps pair the lamps oddly (yellow with red, green with red, green with
// yellow) and the first pass leaves yellow as the light was built; that is the
// cycle as designed, kept step for step.
eng::Routine LightTrafficController::StartLight() {
  while (start) {
    Show(green, false);
    Show(red, true);
    co_await eng::WaitSeconds(timeYellow);
    Show(yellow, false);
    Show(green, true);
    co_await eng::WaitSeconds(timeRed);
    Show(red, false);
    Show(yellow, true);
    co_await eng::WaitSeconds(1.5);
    Show(green, false);
    Show(red, true);
    co_await eng::WaitSeconds(timeGreen);
  }
}
