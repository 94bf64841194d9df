/*
 * Converts between UTF-8 bytes and code points. Both whole-text loops step through their input
 * with DecodeUtf8At, which alone judges what is well formed. When it returns 0 they emit one
 * U+FFFD and move on a single byte, so E2 82 at the end of a text gives two marks.
 */
#include "platform/core/Utf8.h"

#include <cstdint>

namespace eng {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

// Needs i < s.size(), since the first byte is read unchecked; cp is written only on success.
size_t DecodeUtf8At(std::string_view s, size_t i, uint32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len;
  // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
  // refused.
  uint32_t min;
  uint32_t code;
  if ((c & 0xE0) == 0xC0) {
    len = 2, min = 0x80, code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, min = 0x800, code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, code = c & 0x07;
  } else {
    return 0;
  }
  // Must precede the loop, which reads up to s[i + len - 1].
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte brings six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode's range are not text.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  cp = code;
  return len;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    out.push_back(len == 0 ? 0xFFFD : cp);
    i += len == 0 ? 1 : len;
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  // Only a first guess: a malformed byte grows to three.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    if (len == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    if (cp >= 0xD800 && cp <= 0xDFFF) return;  // a lone surrogate is no character
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace eng
