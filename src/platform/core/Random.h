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
  int Range(int min, int max);
  // Uniform float in [min, max].
  float RangeF(float min, float max);

 private:
  std::mt19937_64 gen_;
};

// Uniform integer in the half-open range [min, max) from the running engine.
int RandomRange(int min, int max);
float RandomRangeF(float min, float max);

}  // namespace eng
