/*
 * Turns the seeded generator's 64-bit numbers into ranged integers and floats by plain arithmetic.
 * An empty range returns min without drawing, so it leaves the sequence where it was.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace eng {

namespace {
// The high and low 64 bits of a × b, in halves: no 128-bit type needed.
void Multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t lolo = aLo * bLo, hilo = aHi * bLo, lohi = aLo * bHi, hihi = aHi * bHi;
  // At most (2^32-1)^2 + 2(2^32-1) = 2^64-1, so the sum cannot overflow.
  const uint64_t middle = (lolo >> 32) + (hilo & 0xFFFFFFFFu) + lohi;
  low = (middle << 32) | (lolo & 0xFFFFFFFFu);
  high = hihi + (hilo >> 32) + (middle >> 32);
}
}  // namespace

uint64_t DrawBelow(std::mt19937_64& gen, uint64_t n) {
  if (n <= 1) return 0;
  uint64_t high = 0, low = 0;
  Multiply(gen(), n, high, low);
  if (low < n) {
    // 0 - n wraps to 2^64 - n, so this is 2^64 mod n: 6 for n = 10. It is below n, so the division
    // is needed only when low < n.
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) Multiply(gen(), n, high, low);
  }
  return high;
}

float DrawUnit(std::mt19937_64& gen) {
  const float u = static_cast<float>(gen()) / 18446744073709551616.0f;  // 2^64
  // Rounding to float can carry a draw near 2^64 up to exactly 1.
  return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

int RandomSource::Between(int min, int max) {
  if (max <= min) return min;
  // Widened first: max - min can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(DrawBelow(gen_, span)));
}

float RandomSource::BetweenF(float min, float max) {
  if (max <= min) return min;
  return (max - min) * DrawUnit(gen_) + min;
}

int RandomBetween(int min, int max) { return Engine::Get().random.Between(min, max); }

}  // namespace eng
