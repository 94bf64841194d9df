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

// A typed character is encoded at each length and reads back as itself; what
// is no character (a surrogate, past U+10FFFF) adds nothing.
TEST(Utf8Test, ACharacterIsEncodedAtItsLengthAndNoCharacterAddsNothing) {
  const std::pair<uint32_t, std::string> cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, ""},
      {0xDFFF, ""},
      {0x110000, ""},
  };
  for (const auto& [cp, bytes] : cases) {
    std::string out = "x";
    eng::AppendUtf8(out, cp);
    EXPECT_EQ(out, "x" + bytes) << std::hex << cp;
    if (!bytes.empty()) {
      EXPECT_EQ(eng::DecodeUtf8(bytes), std::vector<uint32_t>{cp}) << std::hex << cp;
    }
  }
}

}  // namespace
