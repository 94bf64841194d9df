// Text built up piece by piece, written as a standard stream writes it
// (whole numbers in full, other numbers as "%g" does), without the stream
// and locale machinery: the reports and the command line's messages use it,
// and the browser's download carries none of that library.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class TextOut {
 public:
  TextOut& operator<<(std::string_view s) {
    text_.append(s);
    return *this;
  }
  TextOut& operator<<(const char* s) { return *this << std::string_view(s); }
  TextOut& operator<<(const std::string& s) { return *this << std::string_view(s); }
  TextOut& operator<<(char c) {
    text_.push_back(c);
    return *this;
  }
  TextOut& operator<<(signed char c) { return *this << static_cast<char>(c); }
  TextOut& operator<<(unsigned char c) { return *this << static_cast<char>(c); }
  TextOut& operator<<(bool b) { return *this << (b ? '1' : '0'); }
  TextOut& operator<<(double v);
  TextOut& operator<<(float v) { return *this << static_cast<double>(v); }
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char>) TextOut&
  operator<<(T v) {
    return *this << std::string_view(std::to_string(v));
  }

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace eng
