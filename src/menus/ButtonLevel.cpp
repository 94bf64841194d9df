/*
 * Switches a level button between its locked, cleared and current looks through the face sprite,
 * padlock, caption and tick.
 */
#include "menus/ButtonLevel.h"

#include "platform/core/Node.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIMotion.h"

eng::Button* ButtonLevel::button() const { return node().GetComponent<eng::Button>(); }

void ButtonLevel::Lock() {
  locked_ = true;
  if (eng::Button* b = button()) {
    b->acceptsInput = false;
    if (eng::Image* face = b->faceImage.get()) face->swapSprite = unOpen;
  }
  if (iconLock) iconLock->SetOn(true);
  if (txtLv) txtLv->node().SetOn(false);
  // As locked_ is already true, this ends a running pulse and hides the tick, then returns before
  // touching the face, so unOpen stays.
  MarkProgress(false, false);
}

void ButtonLevel::MarkProgress(bool cleared, bool current) {
  // The old value is kept so that Pulse and Stop run only on a change.
  const bool was = current_;
  current_ = current && !locked_;
  // The level to play next breathes, so the eye finds it first.
  if (current_ && !was) eng::Engine::Get().GetSystem<eng::UIMotion>().Pulse(node(), 0.04f, 1.2f);
  if (was && !current_) eng::Engine::Get().GetSystem<eng::UIMotion>().Stop(node());
  if (iconCleared) iconCleared->SetOn(cleared && !locked_);
  if (locked_) return;
  if (eng::Button* b = button())
    if (eng::Image* face = b->faceImage.get()) face->swapSprite = current_ ? currentLook : nullptr;
}
