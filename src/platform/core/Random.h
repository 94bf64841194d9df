// One seeded generator per run: the same seed and inputs give the same race.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Uniform integer in [min, max); returns min when the range is empty.
  int Between(int min, int max);
  // Uniform float in [min, max].
  float BetweenF(float min, float max);

 private:
  std::mt19937_64 gen_;
};

// Uniform integer in the half-open range [min, max) from the running engine.
int RandomBetween(int min, int max);
float RandomBetweenF(float min, float max);

}  // namespace eng
