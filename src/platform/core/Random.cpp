#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace eng {

int RandomSource::Between(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(gen_);
}

float RandomSource::BetweenF(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  return dist(gen_);
}

int RandomBetween(int min, int max) { return Engine::Get().random.Between(min, max); }
float RandomBetweenF(float min, float max) { return Engine::Get().random.BetweenF(min, max); }

}  // namespace eng
