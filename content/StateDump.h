// One JSON line describing the race scene, for scenario scripts, bug reports
// and replays: the profile, the race counter, the time scale, the open
// screens, the camera, every racer, the level screen, the rewarded video, the
// audio with the effects played since the last dump, and the log lines since
// the last dump.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace content {

// The open screens (panels and popups) of the race scene, in hierarchy order,
// as the state line's "screens" lists them.
std::vector<std::string> OpenScreens(eng::Engine& engine);

class StateDump {
 public:
  std::string Next(eng::Engine& engine);

 private:
  size_t logSeen_ = 0;
  size_t playedSeen_ = 0;
};

}  // namespace content
