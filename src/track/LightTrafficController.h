// A traffic light: scenery that cycles its three lamp objects on a timer for
// as long as it lives. Nothing reads it; cars and runners go on whatever the
// lamps show. A lamp is shown by switching its object on, hidden by switching
// it off, so the pole's dark lenses show through where a lamp is off.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class LightTrafficController : public eng::ComponentT<LightTrafficController> {
 public:
  eng::Ref<eng::Node> green;
  eng::Ref<eng::Node> yellow;
  eng::Ref<eng::Node> red;
  float timeGreen = 0.0f;   // the wait after red comes back (step 5)
  float timeYellow = 0.0f;  // the wait after green goes (step 2)
  float timeRed = 0.0f;     // the wait after green comes (step 3)

  void OnBeforeFirstFrame() override;

  // The lamp cycle; waits in game time, so a paused race holds the lamps.
  eng::Routine StartLight();

 private:
  bool start = true;
};
