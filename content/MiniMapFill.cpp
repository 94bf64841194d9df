#include "content/MiniMapFill.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/UIRect.h"

void MiniMapFill::OnAfterFrame() {
  auto* rect = node().GetComponent<eng::UIRect>();
  if (!rect || !start || !marker) return;
  const auto* from = start->GetComponent<eng::UIRect>();
  const auto* to = marker->GetComponent<eng::UIRect>();
  if (!from || !to) return;
  // The fill's left edge sits on the start mark; the markers and the mark
  // share the bar's centre as their anchor.
  rect->offset.x = from->offset.x;
  rect->extent.x = std::max(0.0f, to->offset.x - from->offset.x);
}
