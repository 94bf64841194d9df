/*
 * Places its node straight above the head, however the head is tilted.
 */
#include "content/CrownOnHead.h"

#include "platform/core/Node.h"

void CrownOnHead::OnAfterFrame() {
  if (!head) return;
  node().SetPosition(head->position() + eng::Vec3(0.0f, above, 0.0f));
}
