// The player's best time per level and the stars it earns. When a race is
// settled it keeps a faster win as the new best, with the run the ghost
// replays, and shows the result screen's time, stars and "NEW BEST".
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

class RaceClock;

class BestTimes : public eng::ComponentT<BestTimes> {
 public:
  eng::Ref<RaceClock> clock;
  eng::Ref<eng::Text> txtTime;
  std::vector<eng::Ref<eng::Image>> listStar;
  eng::Ref<eng::Node> objNewBest;

  struct Result {
    bool settled = false;
    double time = 0;  // seconds from the run button to the finish
    int stars = 0;    // earned by the player's win; 0 for a loss
    bool newBest = false;
  };

  // Settles the race of `level` (0-based) once: a win faster than the best so
  // far (or the first) becomes the best, written with its run, so call it
  // inside the win's write group.
  void Settle(int level, bool won);
  const Result& result() const { return result_; }

  // The stars a level's best earns, from the catalogue's star times.
  static int StarsOfBest(int level);
  // A race time as the screens show it: "42.35" or "1:05.20".
  static std::string TimeText(double seconds);
  // Lights the first `lit` of `stars`, dims the others.
  static void ShowStars(const std::vector<eng::Ref<eng::Image>>& stars, int lit);

 private:
  Result result_;
};
