// A firework at the finish. Set off (the finish grows the firework's scale),
// it sends up a rocket every `shellSeconds`, a little later for each firework
// so that they do not all pop at once; a rocket climbs trailing sparks and
// opens into a sphere of glowing sparks that fall and fade. The bursts are
// framed in the race camera's view, above the finish in the middle of the
// picture where the HUD leaves it empty, whatever the screen's shape. Its
// authored shapes only give the sparks their colours.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class FireworkShow : public eng::ComponentT<FireworkShow> {
 public:
  float shellSeconds = 2.4f;  // between two rockets of this firework
  float delaySeconds = 0.0f;  // before the first rocket, once set off
  float rise = 1.4f;          // how far below its burst point a rocket starts
  int sparks = 90;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  // Where this firework's shells open, for a camera at `eye` looking along
  // `forward`: the index spreads them over the middle of the picture.
  static eng::Vec3 BurstPoint(const eng::Vec3& eye, const eng::Quat& look, int index);

 private:
  void Launch();
  std::vector<eng::Vec4> colours_;
  int index_ = 0;
  bool setOff_ = false;
  float clock_ = 0.0f;
  int launched_ = 0;
};
