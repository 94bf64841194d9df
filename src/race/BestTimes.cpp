/*
 * Settles a finished race: reads the clock, rates the time in stars, stores it with its run if it
 * beats the profile's best, and fills the result display. Settle does this once per result,
 * guarded by a flag in result_. The star rating is shared with StarsOfBest, which rates the stored
 * best instead.
 */
#include "race/BestTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Node.h"
#include "profile/GameData.h"
#include "race/RaceClock.h"
#include "track/LevelController.h"

namespace {

// The pointer leads into the catalogue's own list, so use it at once and don't keep it. Null, for
// no catalogue or an unknown level, becomes 0 stars.
const std::vector<float>* StarTimes(int level) {
  const LevelController* catalogue = LevelController::instance.get();
  if (!catalogue || level < 0 || level >= static_cast<int>(catalogue->Level.size())) return nullptr;
  return &catalogue->Level[static_cast<size_t>(level)].stars;
}

int Stars(int level, double seconds) {
  const std::vector<float>* times = StarTimes(level);
  return times ? StarsFor(*times, seconds) : 0;
}

}  // namespace

int BestTimes::StarsOfBest(int level) {
  const GameData* data = GameData::Instance.get();
  return data ? Stars(level, data->GetBest(level)) : 0;
}

std::string BestTimes::TimeText(double seconds) {
  // Rounding comes before the choice of format, so 59.999 becomes 6000 hundredths and shows as
  // 1:00.00, not 60.00.
  const long hundredths = std::lround(std::max(0.0, seconds) * 100.0);
  char buffer[32];
  if (hundredths < 6000)
    std::snprintf(buffer, sizeof buffer, "%ld.%02ld", hundredths / 100, hundredths % 100);
  else
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return buffer;
}

void BestTimes::ShowStars(const std::vector<eng::Ref<eng::Image>>& stars, int lit) {
  for (size_t k = 0; k < stars.size(); ++k)
    if (eng::Image* star = stars[k].get()) star->tint.a = static_cast<int>(k) < lit ? 1.0f : 0.22f;
}

void BestTimes::Settle(int level, bool won) {
  if (result_.settled) return;
  result_.settled = true;
  const RaceClock* race = clock.get();
  result_.time = race ? race->seconds() : 0.0;
  GameData* data = GameData::Instance.get();
  // A lost or unfinished race still shows its time but earns no stars and leaves the best alone.
  if (won && data && race && race->finished()) {
    // Kept as the whole ticks the ghost counts in, so that the ghost of this
    // run finishes at the best time shown.
    const float time = static_cast<float>(race->ticks() / RunTimeline::kTicksPerSecond);
    result_.time = time;
    result_.stars = Stars(level, time);
    const float best = data->GetBest(level);
    // A best of 0 means none yet. An equal time is no new best, so the earlier run stays as the
    // ghost.
    if (time > 0.0f && (best <= 0.0f || time < best)) {
      result_.newBest = true;
      data->SetBest(level, time);
      data->SetBestRun(level, race->run().Text());
    }
  }
  if (txtTime) txtTime->text = TimeText(result_.time);
  ShowStars(listStar, result_.stars);
  if (objNewBest) objNewBest->SetOn(result_.newBest);
}
