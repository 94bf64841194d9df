#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

// Decimal text to binary floating point, correctly rounded (nearest, ties to
// even) without the C library's reader, whose long-double arithmetic is a
// good share of the browser download.

// The nearest double, or float, to 0.d1d2…dn × 10^point, where `digits`
// holds the n significant digits ('1'…'9' first) and `above` tells that
// nonzero digits were dropped after them. Infinity past the largest finite
// value. `inexact` tells the result is not the decimal's exact value.
double NearestDouble(const char* digits, size_t count, int64_t point, bool above, bool& inexact);
float NearestFloat(const char* digits, size_t count, int64_t point, bool above, bool& inexact);

// Enough significant digits to decide the rounding of any double: every
// halfway point between two doubles has fewer. Further digits only tell
// whether the number lies above those kept.
constexpr size_t kDecidingDigits = 800;

enum class DecimalFault {
  None,
  Syntax,  // not [+-]digits[.digits][(e|E)[+-]digits] with a digit in the mantissa
  Range,   // beyond the largest finite value, or nonzero and inexact below the smallest normal one
};

// The whole of `text` read as a decimal number. On Range `out` holds what
// the C library's reader gives (infinity, or the rounded tiny value); on
// Syntax it is left alone. No white space, "inf", "nan" or hex.
DecimalFault ReadDecimal(std::string_view text, double& out);
DecimalFault ReadDecimal(std::string_view text, float& out);

}  // namespace eng
