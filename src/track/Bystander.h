// A spectator at the finish: stands still while its animator idles and hops
// up and down while it plays "Cheer" (the finish fires "win" on every
// "botEnd" object's animator).
#pragma once

#include "platform/core/Component.h"

class Bystander : public eng::ComponentT<Bystander> {
 public:
  float hopHeight = 0.25f;  // units
  float hopsPerSecond = 2.0f;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  float baseY_ = 0.0f;
  double cheering_ = 0.0;
};
