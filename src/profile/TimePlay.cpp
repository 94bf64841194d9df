#include "profile/TimePlay.h"

#include "platform/core/Engine.h"

void TimePlay::OnCreate() {
  // Every reload brings a copy of this object; only the first one stays.
  if (instance) {
    eng::Destroy(node());
    return;
  }
  instance = this;
  eng::Engine::Get().KeepAlive(node());
}

void TimePlay::OnBeforeFirstFrame() { isClickLevel = false; }
