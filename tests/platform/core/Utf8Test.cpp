// Text read from outside comes back as valid UTF-8, broken bytes replaced.
#include <gtest/gtest.h>

#include "platform/core/Utf8.h"

namespace {

TEST(Utf8Test, EveryBrokenByteIsReplacedAndValidTextIsKept) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"Rowan", "Rowan"},
      {"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8F\x81", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8F\x81"},  // 2, 3 and 4 bytes
      {"a\xFF"
       "b",
       "a" + r + "b"},                 // never a UTF-8 byte
      {"\x80\x80", r + r},             // stray continuations
      {"cut\xE2\x82", "cut" + r + r},  // a character cut short at the end
      {"\xE2\x82"
       "x",
       r + r + "x"},                        // ... and in the middle
      {"\xC0\xAF", r + r},                  // an overlong '/'
      {"\xED\xA0\x80", r + r + r},          // a surrogate (as a browser's lone one arrives)
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(eng::ValidUtf8(in), out) << in;
}

}  // namespace
