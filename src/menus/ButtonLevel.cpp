#include "menus/ButtonLevel.h"

#include "platform/core/Node.h"
#include "platform/ui/Button.h"

eng::Button* ButtonLevel::button() const { return node().GetComponent<eng::Button>(); }

void ButtonLevel::Lock() {
  locked_ = true;
  if (eng::Button* b = button()) {
    b->acceptsInput = false;
    if (eng::Image* face = b->faceImage.get()) face->swapSprite = unOpen;
  }
  if (iconLock) iconLock->SetOn(true);
  if (txtLv) txtLv->node().SetOn(false);
  for (const auto& star : listStar)
    if (star) star->node().SetOn(false);
  MarkProgress(false, false);
}

void ButtonLevel::MarkProgress(bool cleared, bool current) {
  current_ = current && !locked_;
  if (iconCleared) iconCleared->SetOn(cleared && !locked_);
  if (locked_) return;
  if (eng::Button* b = button())
    if (eng::Image* face = b->faceImage.get()) face->swapSprite = current_ ? currentLook : nullptr;
}
