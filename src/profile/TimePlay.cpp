#include "profile/TimePlay.h"

#include "platform/core/Engine.h"

void TimePlay::Awake() {
  // Every reload brings a copy of this object; only the first one stays.
  if (instance) {
    eng::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::Get().KeepAlive(gameObject());
}

void TimePlay::Start() { isClickLevel = false; }
