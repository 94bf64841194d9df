// The characters the UI font has glyphs for: printable ASCII and Latin-1.
// The atlas is baked for exactly these, and text entry keeps to them, so a
// label never holds a character the renderer would draw as '?'.
#pragma once

#include <cstdint>

namespace eng::glyphs {

constexpr int kAsciiFirst = 32, kAsciiLast = 126, kLatinFirst = 160, kLatinLast = 255;
constexpr int kCount = (kAsciiLast - kAsciiFirst + 1) + (kLatinLast - kLatinFirst + 1);

constexpr bool Drawable(uint32_t cp) {
  return (cp >= kAsciiFirst && cp <= kAsciiLast) || (cp >= kLatinFirst && cp <= kLatinLast);
}

}  // namespace eng::glyphs
