/*
 * Remembers whether it did the hiding, so an already hidden node stays hidden.
 */
#include "content/HideWhileShown.h"

#include "platform/core/Node.h"

void HideWhileShown::OnSwitchOn() {
  hid_ = hidden && hidden->isOn();
  if (hid_) hidden->SetOn(false);
}

void HideWhileShown::OnSwitchOff() {
  if (hid_ && hidden) hidden->SetOn(true);
  hid_ = false;
}
