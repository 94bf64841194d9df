// "FINISH!" across the screen the moment the first runner reaches the
// finish, for a couple of seconds while the fireworks go up and before the
// result screen comes.
//
// It stands above the winner's head, never over it: where the winner shows
// high on the picture (a bot ahead, while the camera flies to it) it rises
// as far as the HUD's top bar lets it, and where even that would cover the
// winner it waits, and comes up for its full time once the head is clear.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIRect.h"

namespace eng {
class Node;
}
namespace content {
struct PictureView;
}

class FinishBanner : public eng::ComponentT<FinishBanner> {
 public:
  eng::Ref<eng::Node> banner;  // hidden until the finish
  double seconds = 2.0;        // of real time, from when it comes up

  void OnFrame() override;
  // After the camera has moved: the banner is placed on this frame's picture.
  void OnAfterFrame() override;
  // Whether the banner is on the screen at some moment of real time between
  // `from` and `to`: what else plays at the finish keeps clear of it. A
  // finish just made counts as showing it, whichever runs first that frame.
  bool UpBetween(double from, double to) const;
  // Where the banner stands (canvas units) on the picture `view` shows:
  // clear above the winner's head, under the top bar; false when even the
  // highest place the top bar leaves would cover the head.
  bool PlaceFor(const content::PictureView& view, eng::Rect& out) const;
  // The letters' box of the banner standing at `place` (canvas units): what
  // must keep off the head; the whole box where no text measure is at hand.
  eng::Rect Letters(const eng::Rect& place) const;

 private:
  enum class Phase { Before, Waiting, Up, Gone };
  Phase phase_ = Phase::Before;
  // When it comes up and goes (real time): a guess while it waits.
  double shownFrom_ = 0.0, shownUntil_ = 0.0;
  eng::Vec2 authored_{0.0f};  // the layout's offset
  bool haveAuthored_ = false;
};
