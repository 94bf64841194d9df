// Tests that open a window need a display: scripts/with-display gives them
// one (Xvfb where none is set), and without it they skip rather than fail.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace test {

inline bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace test

#define REQUIRE_DISPLAY() \
  if (!test::HaveDisplay()) GTEST_SKIP() << "no display: run the tests under scripts/with-display"
