// Text from outside the program (a profile file, the browser's storage) may
// hold bytes that are not UTF-8; everything past the reader takes its text to
// be valid.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// `text` with every byte that does not belong to a well-formed UTF-8
// character (stray continuation bytes, cut or overlong sequences, surrogates,
// code points past U+10FFFF) replaced by U+FFFD. Valid text comes back as it was.
std::string ValidUtf8(std::string_view text);

}  // namespace eng
