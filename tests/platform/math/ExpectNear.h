#pragma once
// Component-wise closeness of vectors in tests.
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <string>

namespace ds {

inline void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same, saying which case failed.
inline void expectNear(const Vec3& actual, const Vec3& expected, const std::string& why, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << why;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << why;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << why;
}

} // namespace ds
