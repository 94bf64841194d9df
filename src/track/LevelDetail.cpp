#include "track/LevelDetail.h"

int StarsFor(const std::vector<float>& stars, double seconds) {
  if (!(seconds > 0.0)) return 0;
  // stars[0] is the three-star time: the first time the finish is within.
  for (size_t k = 0; k < stars.size(); ++k)
    if (seconds <= stars[k]) return static_cast<int>(stars.size() - k);
  return 0;
}
