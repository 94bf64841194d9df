// One seeded generator per run: the same seed and inputs give the same race,
// natively and in the browser build alike.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// A draw from [0, n), n ≥ 1, made the same way by every standard library.
// The standard fixes the generator's numbers but not how a distribution turns
// them into a range, and the browser build must race as the native one does.
// Multiply-and-shift, redrawing the few draws that would bias it.
uint64_t DrawBelow(std::mt19937_64& gen, uint64_t n);
// A draw from [0, 1), likewise.
float DrawUnit(std::mt19937_64& gen);

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
  // Uniform integer in [min, max); returns min when the range is empty.
  int Between(int min, int max);
  // Uniform float in [min, max].
  float BetweenF(float min, float max);

 private:
  std::mt19937_64 gen_;
};

// Uniform integer in the half-open range [min, max) from the running engine.
int RandomBetween(int min, int max);

}  // namespace eng
