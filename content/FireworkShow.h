// A firework at the finish: its shapes are the sparks of one shell. Set off
// (the finish grows the firework's scale), a shell rises from below, opens
// into a sphere of sparks, and the sparks fall and fade; then the next shell
// goes up, a little later for each firework so that they do not all pop at
// once. Until set off, the sparks are hidden inside the shell.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Visual;
}

class FireworkShow : public eng::ComponentT<FireworkShow> {
 public:
  float shellSeconds = 2.4f;  // one shell: rise, open, fall
  float delaySeconds = 0.0f;  // before the first shell, once set off
  float rise = 1.5f;          // how far below its burst point a shell starts

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  struct Spark {
    eng::Visual* visual;
    eng::Vec3 direction;  // from the shell's centre, unit length (0 for the core)
    eng::Vec3 size;
    eng::Vec4 color;
  };
  void Place(float t);
  std::vector<Spark> sparks_;
  bool setOff_ = false;
  float clock_ = 0.0f;
};
