#include "platform/core/DecimalText.h"

#include "platform/core/BigWhole.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// One binary format: significant bits, the smallest normal's exponent, and
// the powers of ten past which the value is surely zero or surely infinite.
struct Format {
  int bits;
  int minExponent;
  int64_t zeroAt;      // 0.d… × 10^point is below half the smallest subnormal for point <= zeroAt
  int64_t infiniteAt;  // and beyond the largest finite value for point > infiniteAt
  double largest;
};

constexpr Format kDouble{53, -1022, -324, 310, DBL_MAX};
constexpr Format kFloat{24, -126, -46, 40, FLT_MAX};

// The nearest value of `f` as a double (exact in it), ties to even.
double Nearest(const Format& f, const char* digits, size_t count, int64_t point, bool above, bool& inexact) {
  inexact = true;
  if (count == 0 && !above) {
    inexact = false;
    return 0.0;
  }
  if (point <= f.zeroAt) return 0.0;
  if (point > f.infiniteAt) return std::numeric_limits<double>::infinity();
  const int64_t exponent = point - static_cast<int64_t>(count);  // of the whole number the digits make
  BigWhole num, den;
  for (size_t i = 0; i < count; ++i) num.mulAdd(10, static_cast<uint32_t>(digits[i] - '0'));
  den.w = {1};
  if (exponent >= 0)
    num.mulTen(static_cast<int>(exponent));
  else
    den.mulTen(static_cast<int>(-exponent));
  // A quotient of 63 or 64 bits: num · 2^shift / den.
  const int shift = 63 + den.bits() - num.bits();
  if (shift > 0)
    num.shiftLeft(shift);
  else
    den.shiftLeft(-shift);
  const uint64_t q = num.divide(den);
  const bool sticky = !num.w.empty() || above;
  int length = 0;
  for (uint64_t t = q; t; t >>= 1) ++length;
  const int e2 = length - 1 - shift;  // the value is in [2^e2, 2^(e2+1))
  const int keep = e2 >= f.minExponent ? f.bits : f.bits - (f.minExponent - e2);
  const int smallest = f.minExponent - f.bits + 1;  // the smallest subnormal is 2^smallest
  if (keep < 0) return 0.0;
  if (keep == 0) {
    // Between half the smallest subnormal and the smallest: it if above half.
    const bool overHalf = q > (uint64_t(1) << (length - 1)) || sticky;
    return overHalf ? std::ldexp(1.0, smallest) : 0.0;
  }
  const int drop = length - keep;
  uint64_t mantissa = q >> drop;
  const uint64_t rest = q & ((uint64_t(1) << drop) - 1);
  const uint64_t half = uint64_t(1) << (drop - 1);
  inexact = sticky || rest != 0;
  if (rest > half || (rest == half && (sticky || (mantissa & 1)))) ++mantissa;
  const double v = std::ldexp(static_cast<double>(mantissa), e2 - keep + 1);
  return v > f.largest ? std::numeric_limits<double>::infinity() : v;
}

constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr float kExactFloatTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

template <class T>
DecimalFault Read(std::string_view text, T& out) {
  constexpr bool single = sizeof(T) == sizeof(float);
  const Format& f = single ? kFloat : kDouble;
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  char kept[kDecidingDigits];
  size_t count = 0;
  bool above = false;
  int64_t point = 0;  // digits before the decimal point, from the first significant one
  int seen = 0;       // digits of any kind in the mantissa
  bool dot = false;
  for (; p < end; ++p) {
    if (*p == '.' && !dot) {
      dot = true;
      continue;
    }
    if (*p < '0' || *p > '9') break;
    ++seen;
    if (count == 0 && *p == '0') {
      if (dot) --point;
      continue;
    }
    if (!dot) ++point;
    if (count < kDecidingDigits) {
      kept[count++] = *p;
    } else {
      above = above || *p != '0';
    }
  }
  if (seen == 0) return DecimalFault::Syntax;
  int64_t written = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool down = false;
    if (p < end && (*p == '+' || *p == '-')) down = *p++ == '-';
    if (p == end || *p < '0' || *p > '9') return DecimalFault::Syntax;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      if (written < 100000000) written = written * 10 + (*p - '0');  // far past any value either way
    if (down) written = -written;
  }
  if (p != end) return DecimalFault::Syntax;
  while (count > 0 && kept[count - 1] == '0') --count;
  uint64_t mantissa = 0;
  for (size_t i = 0; i < count && i < 19; ++i) mantissa = mantissa * 10 + static_cast<uint64_t>(kept[i] - '0');
  double v;
  bool inexact = false;
  const int64_t e = point + written - static_cast<int64_t>(count);  // of the whole number the digits make
  const size_t exactDigits = single ? 7 : 15;                       // 10^7 < 2^24, 10^15 < 2^53
  const int64_t exactTens = single ? 10 : 22;
  if (count == 0 && !above) {
    v = 0.0;
  } else if (!above && count <= exactDigits && e >= -exactTens && e <= exactTens) {
    // Both factors are exact, so the one rounding is the right one.
    if (single) {
      const float m = static_cast<float>(mantissa);
      const float t = kExactFloatTens[e >= 0 ? e : -e];
      const float r = e >= 0 ? m * t : m / t;
      out = negative ? -r : r;
      return DecimalFault::None;
    }
    const double m = static_cast<double>(mantissa);
    v = e >= 0 ? m * kExactTens[e] : m / kExactTens[-e];
  } else {
    v = Nearest(f, kept, count, point + written, above, inexact);
  }
  out = static_cast<T>(negative ? -v : v);
  if (std::isinf(v)) return DecimalFault::Range;
  const double smallestNormal = single ? FLT_MIN : DBL_MIN;
  return inexact && v < smallestNormal ? DecimalFault::Range : DecimalFault::None;
}

}  // namespace

double NearestDouble(const char* digits, size_t count, int64_t point, bool above, bool& inexact) {
  return Nearest(kDouble, digits, count, point, above, inexact);
}

float NearestFloat(const char* digits, size_t count, int64_t point, bool above, bool& inexact) {
  return static_cast<float>(Nearest(kFloat, digits, count, point, above, inexact));
}

DecimalFault ReadDecimal(std::string_view text, double& out) { return Read(text, out); }
DecimalFault ReadDecimal(std::string_view text, float& out) { return Read(text, out); }

}  // namespace eng
