// Points compared axis by axis, within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace test {

inline void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace test
