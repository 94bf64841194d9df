/*
 * Formats through "%g", which keeps six significant digits: 0.1234567 appends 0.123457.
 */
#include "platform/core/TextOut.h"

#include <cstdio>

namespace eng {

TextOut& TextOut::operator<<(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return *this << std::string_view(buf);
}

}  // namespace eng
