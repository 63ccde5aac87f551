/*
 * Checks the scalar helpers, the axis-aligned box and the infinite plane against small values
 * worked out by hand. No engine is needed, since these are plain values with no shared state. Ray
 * queries return an optional distance along the ray, empty on a miss, so a hit at distance 0 still
 * counts as a hit.
 */
#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Plane.h"

using namespace engine;

TEST(MathfTest, WrappingAndSteppingHelpers) {
    // Each row names its case so that a failure can be told apart. Repeat(-0.5, 3) is 3 - 0.5 =
    // 2.5, PingPong(3.5, 2) comes back as 4 - 3.5 = 0.5, DeltaAngle(0, 725) drops two turns to
    // leave 5, and SmoothStep at 0.25 is 0.25 * 0.25 * (3 - 0.5) = 0.15625.
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"Repeat wraps forward", Mathf::Repeat(7.5f, 3), 1.5f},
        {"Repeat wraps negatives up", Mathf::Repeat(-0.5f, 3), 2.5f},
        {"PingPong rises", Mathf::PingPong(1.25f, 2), 1.25f},
        {"PingPong falls back", Mathf::PingPong(3.5f, 2), 0.5f},
        {"DeltaAngle takes the short way", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle beyond a turn", Mathf::DeltaAngle(0, 725), 5},
        {"MoveTowards steps", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards never overshoots", Mathf::MoveTowards(9, 10, 3), 10},
        {"MoveTowards downward", Mathf::MoveTowards(5, -5, 2), 3},
        {"InverseLerp", Mathf::InverseLerp(2, 6, 5), 0.75f},
        {"InverseLerp clamps", Mathf::InverseLerp(2, 6, 9), 1},
        {"InverseLerp of an empty range", Mathf::InverseLerp(2, 2, 2), 0},
        {"Lerp clamps t", Mathf::Lerp(0, 10, 1.5f), 10},
        {"SmoothStep midway", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep eases in", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
        {"Clamp01", Mathf::Clamp01(-2), 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(BoundsTest, GrowContainAndRayEntry) {
    Bounds b(Vec3(0), Vec3(0));
    b.Encapsulate(Vec3(2, -1, 0));
    // Bounds takes a centre and a full size, so this box spans (-2, 0, -1) to (0, 2, 1). Joined
    // with the origin and (2, -1, 0) it gives the corners below.
    b.Encapsulate(Bounds(Vec3(-1, 1, 0), Vec3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vec3(-2, -1, -1));
    EXPECT_EQ(b.max(), Vec3(2, 2, 1));
    EXPECT_TRUE(b.Contains({2, 2, 1})) << "faces count as inside";
    EXPECT_FALSE(b.Contains({2.01f, 0, 0}));

    auto t = b.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(t);
    // The ray starts at x = -5 and enters through the face at x = -2, so the distance is 3.
    EXPECT_FLOAT_EQ(*t, 3);
    EXPECT_FLOAT_EQ(*b.IntersectRay(Ray({0, 0, 0}, {0, 1, 0})), 0) << "from inside";
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 0, 0}, {-1, 0, 0}))) << "pointing away";
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 3, 0}, {1, 0, 0}))) << "passing above";
}

TEST(PlaneTest, RaycastAndSides) {
    // Built from a normal and a point on the plane, here a level table at height 0.5. A point at
    // height 2 is 1.5 above it, and a ray down from height 3 travels 2.5.
    Plane table(Vec3(0, 1, 0), Vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(table.GetDistanceToPoint({3, 2, 1}), 1.5f);
    EXPECT_TRUE(table.GetSide({0, 1, 0}));
    auto t = table.Raycast(Ray({1, 3, 1}, {0, -1, 0}));
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(*t, 2.5f);
    // The plane is hit from both sides; only rays that point away or run parallel miss.
    EXPECT_TRUE(table.Raycast(Ray({0, -1, 0}, {0, 1, 0}))) << "from below";
    EXPECT_FALSE(table.Raycast(Ray({0, 3, 0}, {0, 1, 0}))) << "pointing away";
    EXPECT_FALSE(table.Raycast(Ray({0, 3, 0}, {1, 0, 0}))) << "parallel";
    // Three points clockwise seen from above make an upward plane.
    Plane fromPoints(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0));
    // The normal is (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0); swapping two of the
    // points would flip it.
    EXPECT_NEAR(fromPoints.normal().y, 1, 1e-6f);
}
