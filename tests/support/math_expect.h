#pragma once
// Shared float comparisons for math-heavy tests.
#include <gtest/gtest.h>

#include "engine/math/vector3.h"

namespace testing_support {

inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace testing_support
