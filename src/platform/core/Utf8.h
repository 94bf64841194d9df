// Text from outside the program (a profile file, the browser's storage) may
// hold bytes that are not UTF-8; everything past the reader takes its text to
// be valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// `text` with every byte that does not belong to a well-formed UTF-8
// character (stray continuation bytes, cut or overlong sequences, surrogates,
// code points past U+10FFFF) replaced by U+FFFD. Valid text comes back as it was.
std::string ValidUtf8(std::string_view text);

// The one UTF-8 decoder: the well-formed character at `i` into `cp`, and its
// length in bytes; 0 for a byte that starts none (the caller skips it).
size_t DecodeUtf8At(std::string_view text, size_t i, uint32_t& cp);

// Every character of `text`, a malformed byte as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// Appends `codepoint` to `out` as UTF-8; a surrogate or a code point past
// U+10FFFF is no character and appends nothing.
void AppendUtf8(std::string& out, uint32_t codepoint);

}  // namespace eng
