/*
 * Turns typed store values into tagged texts and back, and packs many such texts into one batch
 * text that proves its own completeness. Encode's output is what EncodeBatch takes as entry texts;
 * DecodeBatch hands those texts back still tagged, so its caller runs Decode on each. No state is
 * kept between calls, and malformed input yields nullopt rather than a partial result.
 */
#include "platform/store/WebEntryText.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/DecimalText.h"
#include "platform/core/Utf8.h"

namespace eng::webentry {

namespace {

constexpr const char* kBatchHead = "batch1\n";

// %XX for the bytes that would break a batch's lines.
std::string Escape(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Unsigned, because a signed char from 0x80 up would be negative, pass the c < 0x20 test and no
  // longer print as two hex digits.
  for (unsigned char c : bytes) {
    // Escaping '%' keeps the escapes themselves unambiguous, and escaping '=' leaves the first '='
    // on a line as the separator: the key "a=b" is written "a%3Db".
    const bool special = c == '%' || c == '=' || c == '\n' || c < 0x20 || c == 0x7f;
    if (special) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be present: for "%4", i + 2 equals the size 2 and the text is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace

std::string Encode(const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    char text[32];
    // Nine significant digits are enough for any finite float to read back as the same value.
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
    return text;
  }
  // The browser keeps UTF-16 text: bytes that are no UTF-8 are replaced
  // here as any store's reader replaces them, so what is stored is what
  // reads back.
  return "t:" + ValidUtf8(std::get<std::string>(value));
}

std::optional<StoreValue> Decode(const std::string& text) {
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  const std::string body = text.substr(2);
  if (text[0] == 't') return StoreValue(ValidUtf8(body));
  // strtoll stops at a NUL, so without this check "12" followed by a NUL and more bytes would pass
  // as 12.
  if (body.empty() || body.find('\0') != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  if (text[0] == 'i') {
    const long long v = std::strtoll(body.c_str(), &end, 10);
    // Out of range reads as the nearest limit (strtoll saturates too).
    if (*end != '\0' || end == body.c_str()) return std::nullopt;
    // Clamped while still 64 bits wide, before the narrowing cast: 3000000000 becomes 2147483647.
    return StoreValue(static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v));
  }
  if (text[0] == 'f') {
    float v = 0.0f;
    if (ReadDecimal(body, v) != DecimalFault::None) return std::nullopt;
    return StoreValue(v);
  }
  return std::nullopt;
}

std::string EncodeBatch(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out = kBatchHead;
  for (const auto& [key, entry] : entries) out += Escape(key) + "=" + Escape(entry) + "\n";
  // The count last: a batch cut anywhere reads as broken, never as a shorter one.
  out += "end " + std::to_string(entries.size()) + "\n";
  return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> DecodeBatch(const std::string& text) {
  const std::string head = kBatchHead;
  if (text.compare(0, head.size(), head) != 0) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> entries;
  size_t at = head.size();
  while (at < text.size()) {
    const size_t eol = text.find('\n', at);
    if (eol == std::string::npos) return std::nullopt;
    const std::string line = text.substr(at, eol - at);
    at = eol + 1;
    if (line.rfind("end ", 0) == 0) {
      // The trailer must be the last line and match the entries read so far: after two entries
      // only "end 2" with nothing behind it is accepted.
      if (at != text.size() || line != "end " + std::to_string(entries.size())) return std::nullopt;
      return entries;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    auto key = Unescape(line.substr(0, eq));
    auto entry = Unescape(line.substr(eq + 1));
    if (!key || !entry) return std::nullopt;
    entries.emplace_back(std::move(*key), std::move(*entry));
  }
  // The lines ran out without a trailer, as when the text is cut right after an entry's newline.
  return std::nullopt;
}

}  // namespace eng::webentry
