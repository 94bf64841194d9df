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
}
