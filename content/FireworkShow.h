// A firework at the finish. Set off (the finish grows the firework's scale),
// it sends up a rocket every `shellSeconds`, a little later for each firework
// so that they do not all pop at once; a rocket climbs trailing sparks and
// opens into a sphere of glowing sparks that droop and fade.
//
// Each shell is framed on the picture before it goes up: the show looks for
// the highest place of the race camera's picture where the whole cloud of
// its sparks, and the rocket's climb, stay inside the picture and clear of
// every HUD control on show, of FINISH! while it will show, of the winner,
// and of the other shells in the air; then it casts that place back into
// the world in front of the camera. Sizes are in the picture's proportions,
// so upright and sideways phones get the same show. Its authored shapes only
// give the sparks their colours.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace content {
struct PictureView;
}

class FireworkShow : public eng::ComponentT<FireworkShow> {
 public:
  float shellSeconds = 2.4f;  // between two rockets of this firework
  float delaySeconds = 0.0f;  // before the first rocket, once set off
  int sparkCount = 90;

  // How a shell's sparks fly, in world units at the depth it opens at 1:
  // the show scales it to the place it found.
  struct Shape {
    float speed = 2.2f;  // the fastest spark's, on opening
    float drag = 1.6f;   // share of the speed lost per second
    float gravity = 1.6f;
    float life = 1.3f;  // the longest spark's, seconds
    float rocketSeconds = 0.6f;
    float rise = 1.1f;  // how far below its opening a rocket starts

    // The cloud's reach from the opening point over a spark's whole life:
    // sideways, up and down (positive), the rocket's start included below.
    float Side() const;
    float Up() const;
    float Down() const;
  };
  Shape shell;

  // A place on the picture (pixels from the top left): the cloud's centre
  // and its half width.
  struct Spot {
    eng::Vec2 centre{0.0f};
    float radius = 0.0f;
  };
  // Picks the place for a shell of `shape` on a `screen` picture: the highest
  // that keeps the cloud inside the picture and off `keepClear`, leaning
  // away from `others` (shells still in the air); as large as `radius` when
  // that fits, smaller where only that does. Never fails: with no free room
  // (a screen over the picture) it takes the upper middle at the least size.
  static Spot PickSpot(eng::Vec2 screen, const std::vector<eng::Rect>& keepClear, const std::vector<Spot>& others,
                       float radius, const Shape& shape);
  // The picture's box a spot's shell fills.
  static eng::Rect Reach(const Spot& spot, const Shape& shape);

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  void Launch();
  void Open();
  // What the shell opening at `opensAt` keeps clear of on the picture
  // `view` shows: every control on show and FINISH! while it will show.
  std::vector<eng::Rect> KeepClear(const content::PictureView& view, double opensAt) const;
  std::vector<eng::Vec4> colours_;
  int index_ = 0;
  bool setOff_ = false;
  float clock_ = 0.0f;
  int launched_ = 0;
  // This firework's shell in the air, while its sparks last (real time).
  Spot spot_;
  double spotUntil_ = -1.0;
  // The shell on its way up: where and when it opens, its size and colours.
  struct Opening {
    bool pending = false;
    double when = 0.0;
    eng::Vec3 at{0.0f};
    float reach = 0.0f, scale = 0.0f;
    eng::Vec4 colour{1.0f}, sparkle{1.0f};
  };
  Opening opening_;
  // Where the camera ends up when it flies to a winning bot, else unset.
  bool flying_ = false;
  eng::Vec3 flightEnd_{0.0f};
};
