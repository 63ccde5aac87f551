/*
 * Checks the easing curves in two ways: a table of single points, run as one parameterized test
 * per row, and rules that hold for the whole family. The table pins the shape of a curve in the
 * middle, while the loop over the enum pins both ends and the clamping of time outside 0 to 1. The
 * last test covers the optional overshoot argument.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Holds no state; it exists so that each row of the table below becomes a test of its own.
class EaseSpotCheck : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseSpotCheck, MatchesTheCurve) {
    const auto c = GetParam();
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f);
}

// Expected values worked out by hand from each curve's formula.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseSpotCheck,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 0.5f, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.5f, 0.7071068f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InCirc, 0.6f, 0.2f}, EaseCase{Ease::OutCirc, 0.4f, 0.8f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.5f, 0.5f}, EaseCase{Ease::InElastic, 0.5f, -0.015625f},
                      EaseCase{Ease::OutElastic, 0.5f, 1.015625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
                      EaseCase{Ease::InOutBounce, 0.5f, 0.5f}));

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    // Walks the enum by number, so InOutBounce must stay the last value and the numbering must
    // have no gaps. A curve added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        // Exact comparison, not EXPECT_NEAR: a tween must land on its end value without a rounding
        // error.
        EXPECT_EQ(engine::EaseValue(ease, 0.0f), 0.0f) << i;
        EXPECT_EQ(engine::EaseValue(ease, 1.0f), 1.0f) << i;
        EXPECT_EQ(engine::EaseValue(ease, -0.5f), 0.0f) << i;
        EXPECT_EQ(engine::EaseValue(ease, 1.5f), 1.0f) << i;
    }
}

TEST(EaseTest, OvershootWidensTheBackSwing) {
    EXPECT_GT(engine::EaseValue(Ease::OutBack, 0.7f, 3.0f), engine::EaseValue(Ease::OutBack, 0.7f));
    // With no overshoot the back curve shrinks to the cubic one: 1 + (0.5 - 1)^3 = 0.875 for both.
    EXPECT_NEAR(engine::EaseValue(Ease::OutBack, 0.5f, 0.0f), engine::EaseValue(Ease::OutCubic, 0.5f), 1e-6f);
}

}  // namespace
