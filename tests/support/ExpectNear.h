/*
 * Each helper makes one non-fatal check per component, so a failing test goes on and reports each
 * component that is off.
 */
#pragma once
// Component-wise closeness checks for vectors and rectangles, naming what is compared.
#include <gtest/gtest.h>

#include <string>

#include "platform/math/MathTypes.h"
#include "platform/ui/Rect.h"

namespace burltest {

// The label is added to each failure message, which helps when several vectors are compared in one
// test.
inline void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

inline void ExpectRect(const engine::Rect& got, const engine::Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace burltest
