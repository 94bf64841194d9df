#include "content/MiniMapSpread.h"

#include <cmath>
#include <limits>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

void MiniMapSpread::OnAfterFrame() {
  const auto* bar = node().GetComponent<eng::UIRect>();
  if (!bar) return;
  const eng::Rect barRect = bar->CanvasRect();
  slid_.resize(markers.size());
  std::vector<Box>& placed = placed_;
  placed.clear();
  // The markers hang from the bar, so its rectangle is worked out once a
  // frame rather than once a marker. Sliding a marker moves nothing above the
  // others unless one marker holds another; such a parent is never reused.
  const eng::Node* parentOf = nullptr;
  eng::Rect parentRect;
  const auto heldByMarker = [this](const eng::Node* o) {
    for (; o; o = o->parent())
      for (const auto& m : markers)
        if (m.get() == o) return true;
    return false;
  };
  if (!node().GetComponent<eng::Canvas>() && !heldByMarker(&node())) {
    parentOf = &node();
    parentRect = barRect;
  }
  for (size_t i = 0; i < markers.size(); ++i) {
    eng::Node* marker = markers[i].get();
    auto* rect = marker ? marker->GetComponent<eng::UIRect>() : nullptr;
    if (!rect || !marker->isLive()) {
      slid_[i].known = false;
      continue;
    }
    Slid& s = slid_[i];
    // Untouched since it was slid: its own place is the one remembered.
    if (!s.known || rect->offset.x != s.shown) s.own = rect->offset.x;
    eng::Rect r;
    if (marker->GetComponent<eng::Canvas>()) {
      r = rect->CanvasRect();
    } else if (parentOf && marker->parent() == parentOf) {
      r = rect->RectIn(parentRect);
    } else {
      parentRect = eng::UIRect::ParentRectOf(*marker);
      parentOf = heldByMarker(marker->parent()) ? nullptr : marker->parent();
      r = rect->RectIn(parentRect);
    }
    const float half = 0.5f * r.size().x;
    const float centre = r.center().x + (s.own - rect->offset.x);
    auto overlapsY = [&](const Box& b) { return r.min.y < b.top + gap && r.max.y > b.bottom - gap; };
    auto free = [&](float at) {
      for (const Box& b : placed)
        if (overlapsY(b) && at - half < b.hi + gap && at + half > b.lo - gap) return false;
      return true;
    };
    // Its own place, else the nearest spot beside a marker it would touch;
    // on the bar where there is one, so the bunch at the start spreads
    // along it rather than off its end.
    std::vector<float>& spots = spots_;
    spots.assign(1, centre);
    if (i > 0)
      for (const Box& b : placed)
        if (overlapsY(b)) {
          spots.push_back(b.hi + gap + half);
          spots.push_back(b.lo - gap - half);
        }
    const float left = std::min(barRect.min.x, centre - half), right = std::max(barRect.max.x, centre + half);
    float best = centre, bestMove = std::numeric_limits<float>::max();
    for (int pass = 0; pass < 2 && bestMove == std::numeric_limits<float>::max(); ++pass)
      for (float at : spots) {
        const bool onBar = at - half >= left - 0.01f && at + half <= right + 0.01f;
        if ((pass == 0 && !onBar) || !free(at) || std::abs(at - centre) >= bestMove) continue;
        best = at;
        bestMove = std::abs(at - centre);
      }
    rect->offset.x = s.own + (best - centre);
    s.shown = rect->offset.x;
    s.known = true;
    placed.push_back({best - half, best + half, r.min.y, r.max.y});
  }
}
