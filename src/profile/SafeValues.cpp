/*
 * Each function here works on its arguments alone and returns a usable value even for damaged
 * input, leaving the stored one as it is.
 */
#include "profile/SafeValues.h"

#include <cmath>
#include <limits>

namespace profile {

int32_t SaturatingAdd(int32_t a, int32_t b) {
  // The sum is taken in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 is seen
  // as too large and held at 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

float PlayableVolume(float stored) {
  // Tested first because both comparisons below are false for NaN, which would pass through
  // unchanged.
  if (std::isnan(stored)) return 1.0f;
  return stored < 0.0f ? 0.0f : stored > 1.0f ? 1.0f : stored;
}

std::string ShownName(const std::string& stored) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < stored.size() && chars < kShownNameLength;) {
    const auto c = static_cast<unsigned char>(stored[i]);
    // The lead byte's top bits give the UTF-8 length; a continuation byte gives 0.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool whole = len > 0 && i + len <= stored.size();
    for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(stored[i + k]) >> 6) == 2;
    if (!whole) {
      ++i;  // a stray byte
      continue;
    }
    // For "é", bytes C3 A9: C3 keeps 3, then 3 * 64 + 0x29 gives 0xE9.
    uint32_t code = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(stored[i + k]) & 0x3F);
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
    // What the store put in place of broken bytes is no letter of the name.
    const bool replaced = code == 0xFFFD;
    if (!control && !replaced) {
      out.append(stored, i, len);
      ++chars;
    }
    // Dropped characters are stepped over without using up the length limit.
    i += len;
  }
  return out;
}

}  // namespace profile
