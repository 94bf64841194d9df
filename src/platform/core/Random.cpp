#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace eng {

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(gen_);
}

float RandomSource::RangeF(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  return dist(gen_);
}

int RandomRange(int min, int max) { return Engine::Get().random.Range(min, max); }
float RandomRangeF(float min, float max) { return Engine::Get().random.RangeF(min, max); }

}  // namespace eng
