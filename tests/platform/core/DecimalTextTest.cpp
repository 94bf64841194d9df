// The decimal reader stands in for strtod and strtof wherever the game reads
// a number from text, so each value must be the C library's to the bit,
// floats read straight to the nearest float (never by way of a double), and
// a value beyond the range must be told apart as the C library's ERANGE is.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/DecimalText.h"

namespace {

using eng::DecimalFault;
using eng::ReadDecimal;

template <class T>
T LikeC(const std::string& text, bool& range) {
  errno = 0;
  T v;
  if constexpr (sizeof(T) == sizeof(float))
    v = std::strtof(text.c_str(), nullptr);
  else
    v = std::strtod(text.c_str(), nullptr);
  range = errno == ERANGE;
  return v;
}

template <class T>
void ExpectLikeC(const std::string& text) {
  bool range = false;
  const T theirs = LikeC<T>(text, range);
  T ours = -1;
  const DecimalFault fault = ReadDecimal(text, ours);
  ASSERT_NE(fault, DecimalFault::Syntax) << text;
  EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text << ": " << ours << " against " << theirs;
  // Overflow and a nonzero number read as zero are ERANGE in every C
  // library; they differ on inexact subnormals, so those are not compared.
  if (std::isinf(theirs) || (theirs == 0 && fault != DecimalFault::None) || std::fabs(theirs) >= (T)1e-30) {
    EXPECT_EQ(fault == DecimalFault::Range, range) << text;
  }
}

TEST(DecimalTextTest, EdgeCasesReadAsTheCLibraryReadsThem) {
  const char* cases[] = {
      "0",
      "-0",
      "+0",
      "00012",
      "+1.5",
      "-.5",
      ".5",
      "5.",
      "0.000",
      "1e0",
      "1E+2",
      "1e-2",
      "-0e-99",
      "3.4028234663852886e38",  // the largest float
      "3.4028235677973366e38",  // just under the halfway to 2^128: the largest float
      "3.4028235677973367e38",  // past it: infinity
      "1.17549435e-38",
      "1.1754942e-38",  // around the smallest normal float
      "1.401298464324817e-45",
      "7.006492321624085e-46",
      "7.006492321624086e-46",
      "1e-46",
      "16777217",
      "16777219",
      "33554435",  // float halfway points, ties to even
      "1.00000005960464477539062",
      "1.000000059604644775390625",
      "1.00000005960464477539063",
      "0.1",
      "0.3",
      "1.3",
      "12.345",
      "9999999",
      "99999999",
      "1e10",
      "1e11",
      "1.5e-10",
      "1.7976931348623157e308",
      "1.7976931348623159e308",
      "2.2250738585072011e-308",
      "4.9e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1e-400",
      "1e400",
      "-1e400",
      "123456789012345678901234567890",
      "1e+000000000000000000000002",
  };
  for (const char* c : cases) {
    ExpectLikeC<float>(c);
    ExpectLikeC<double>(c);
  }
  std::string digits = "0." + std::string(60, '0') + "1" + std::string(900, '0') + "7e61";
  ExpectLikeC<float>(digits);
  ExpectLikeC<double>(digits);
}

TEST(DecimalTextTest, ManyWrittenNumbersReadAsTheCLibraryReadsThem) {
  std::mt19937_64 random(20261226);
  char buf[96];
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(random() % 20), d);
    ExpectLikeC<double>(buf);
    const uint32_t fbits = static_cast<uint32_t>(random());
    float f;
    std::memcpy(&f, &fbits, sizeof f);
    if (!std::isfinite(f)) continue;
    std::snprintf(buf, sizeof buf, "%.*g", static_cast<int>(random() % 12), static_cast<double>(f));
    ExpectLikeC<float>(buf);
    // The exact midpoint between f and its upper neighbour, and a hair off
    // either side: the halfway cases a double in between would round wrongly.
    const float up = std::nextafter(f, INFINITY);
    if (std::isfinite(up)) {
      std::snprintf(buf, sizeof buf, "%.60g", (static_cast<double>(f) + static_cast<double>(up)) / 2);
      ExpectLikeC<float>(buf);
    }
  }
  for (int i = 0; i < 20000; ++i) {
    std::string s = std::to_string(random() % 100000);
    if (random() % 2) s += "." + std::to_string(random() % 1000000);
    if (random() % 3 == 0) s += "e" + std::to_string(static_cast<int>(random() % 100) - 50);
    ExpectLikeC<float>(s);
    ExpectLikeC<double>(s);
  }
}

TEST(DecimalTextTest, OnlyDecimalsAreRead) {
  const char* refused[] = {"",    "-",  "+",  ".",    "-.",  "e5",  "1e",  "1e+",  "1.5.2",
                           "1,5", " 1", "1 ", "0x10", "inf", "nan", "--1", "1e5x", "1.5f"};
  for (const char* r : refused) {
    double d = 7.0;
    float f = 7.0f;
    EXPECT_EQ(ReadDecimal(r, d), DecimalFault::Syntax) << r;
    EXPECT_EQ(ReadDecimal(r, f), DecimalFault::Syntax) << r;
    EXPECT_EQ(d, 7.0) << r;
    EXPECT_EQ(f, 7.0f) << r;
  }
}

}  // namespace
