// The reports and messages built with TextOut must read as a standard
// stream wrote them before: the scripts' goldens and the level reports
// depend on every digit. The stream itself is the reference here.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "platform/core/TextOut.h"

namespace {

template <class T>
void ExpectLikeAStream(T v) {
  std::ostringstream stream;
  stream << "[" << v << "]";
  eng::TextOut text;
  text << "[" << v << "]";
  EXPECT_EQ(text.str(), stream.str());
}

TEST(TextOutTest, WritesEveryKindOfValueAsAStreamDoes) {
  for (double v : {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 123456.0, 1234567.0, 1e-5, 2.5e-7, 1e21, 999999.5,
                   std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    ExpectLikeAStream(v);
  for (float v : {0.001f, 12.345f, -7.0f, 3.4e38f}) ExpectLikeAStream(v);
  for (int v : {0, -1, 42, std::numeric_limits<int>::min()}) ExpectLikeAStream(v);
  ExpectLikeAStream(static_cast<size_t>(18446744073709551615ull));
  ExpectLikeAStream(static_cast<long>(-9000000000L));
  ExpectLikeAStream(static_cast<uint64_t>(7));
  ExpectLikeAStream(true);
  ExpectLikeAStream(false);
  ExpectLikeAStream('x');
  ExpectLikeAStream(static_cast<unsigned char>('y'));
  ExpectLikeAStream(std::string("a\0b", 3));
}

}  // namespace
