// Shader sources as the GPU driver reads them. In the code they are written
// to be read, with comments and layout; the browser build ships them in the
// wasm's data, where every byte is downloaded, so there they are compacted
// while compiling: comments dropped and white space kept only where two
// words or two operator signs would otherwise run together (`a - -b`), and
// the line break after each `#` directive. The native build keeps them as
// written, so a driver's message names the line as it reads in the source.
#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

namespace shader_text {

constexpr bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

constexpr bool IsOperatorChar(char c) { return std::string_view("+-*/%<>=!&|^~?:").find(c) != std::string_view::npos; }

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Writes the compact form of `source` to `out` when it is given and returns
// its length either way (so a first pass can size the second's buffer).
constexpr size_t Compact(std::string_view source, char* out) {
  size_t length = 0;
  char last = '\n';  // as if after a line break: nothing before the first character
  bool lineStart = true, directive = false, blank = false;
  auto put = [&](char c) {
    if (out != nullptr) out[length] = c;
    ++length;
    last = c;
  };
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i + 1 < source.size() && source[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '/' && next == '*') {
      i += 2;
      while (i + 1 < source.size() && !(source[i] == '*' && source[i + 1] == '/')) ++i;
      ++i;
      blank = true;
      continue;
    }
    if (c == '\n') {
      // A directive ends at its line break; elsewhere a line break is a blank.
      if (directive) put('\n');
      directive = false;
      lineStart = true;
      blank = last != '\n';
      continue;
    }
    if (IsBlank(c)) {
      blank = last != '\n';
      continue;
    }
    if (c == '#' && lineStart) {
      if (last != '\n') put('\n');
      directive = true;
      blank = false;
    }
    // Inside a directive every blank stays: `#define F (x)` is not `#define F(x)`.
    if (blank && (directive || (IsWordChar(last) && IsWordChar(c)) || (IsOperatorChar(last) && IsOperatorChar(c))))
      put(' ');
    blank = false;
    lineStart = false;
    put(c);
  }
  return length;
}

template <size_t Size>
struct CompactSource {
  char text[Size + 1] = {};
  explicit constexpr CompactSource(std::string_view source) { Compact(source, text); }
};

}  // namespace shader_text

}  // namespace eng

// Used as `const char* kVertex = ENG_SHADER(R"(#version 300 es ...)");`.
#ifdef __EMSCRIPTEN__
#define ENG_SHADER(source)                                                                                            \
  ([]() -> const char* {                                                                                              \
    static constexpr ::eng::shader_text::CompactSource<::eng::shader_text::Compact(source, nullptr)> compact(source); \
    return compact.text;                                                                                              \
  }())
#else
#define ENG_SHADER(source) (source)
#endif
