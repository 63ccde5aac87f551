/*
 * Runs tweens on a real engine frame by frame and compares the transform with values worked out by
 * hand. The fixture holds an engine and a child object under a parent; a test sets the starting
 * pose, creates tweens, then steps the engine and reads the pose between steps. Linear easing
 * makes elapsed time equal the fraction of the path covered, so halfway values are plain averages.
 * Four default steps of 0.25 add up to exactly one second, while the punch and shake tests use
 * steps of 0.01 to sample their curves closely.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::RotateMode;
using engine::Tween;
using engine::Vec3;

class TransformTweensTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the parent needs the engine's scene, and t needs the
    // parent's transform.
    engine::Engine e;
    engine::GameObject* parent = e.scene().CreateObject("Table");
    engine::Transform& t = e.scene().CreateObject("Piece", &parent->transform())->transform();

    void Steps(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) e.Step(dt);
    }
    Vec3 Forward() const { return t.localRotation() * Vec3(0, 0, 1); }
};

TEST_F(TransformTweensTest, WorldMovesGoThroughTheParentAndAxisMovesTouchOneAxis) {
    parent->transform().SetLocalPosition({10, 0, 0});
    t.SetLocalPosition({1, 2, 3});
    // The target is a world position: with the parent at x = 10, world x 10 becomes local x 0,
    // while y stays 5.
    engine::MoveTo(t, {10, 5, 0}, 1.0f).WithEase(Ease::Linear);
    Steps(4);
    EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(t.localPosition().y, 5.0f, 1e-5f);
    // Both tweens run on the same transform at once, so neither may write back a stale copy of the
    // other's axis. Halfway, z is 4.5 of 9, and world x is 11 between 10 and 12, which is local 1.
    engine::LocalMoveZTo(t, 9, 1.0f).WithEase(Ease::Linear);
    engine::MoveXTo(t, 12, 1.0f).WithEase(Ease::Linear);
    Steps(2);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.localPosition().y, 5.0f, 1e-5f);
    EXPECT_NEAR(t.localPosition().z, 4.5f, 1e-5f);
}

TEST_F(TransformTweensTest, FullAngleTurnsAWholeCircleWhereShortestStaysPut) {
    engine::GameObject* other = e.scene().CreateObject("Other");
    engine::Transform& o = other->transform();
    // 0 and 360 degrees are the same orientation, so only the mode can tell these two tweens
    // apart. Halfway, the full turn faces backwards at 180 degrees while the default mode has not
    // moved.
    engine::LocalRotateTo(t, {0, 360, 0}, 1.0f, RotateMode::FullAngle).WithEase(Ease::Linear);
    engine::LocalRotateTo(o, {0, 360, 0}, 1.0f).WithEase(Ease::Linear);
    Steps(2);
    EXPECT_NEAR(Forward().z, -1.0f, 1e-4f);
    EXPECT_NEAR((o.localRotation() * Vec3(0, 0, 1)).z, 1.0f, 1e-4f);
    Steps(2);
    EXPECT_NEAR(Forward().z, 1.0f, 1e-4f);
}

TEST_F(TransformTweensTest, ShortestRotationTakesTheShorterArc) {
    t.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees, so the midpoint is 0 and forward z is 1; the
    // long way round would give -1 there.
    engine::LocalRotateTo(t, {0, 10, 0}, 1.0f).WithEase(Ease::Linear);
    Steps(2);
    EXPECT_NEAR(Forward().z, 1.0f, 1e-4f) << "through 0, not back round through 180";
}

TEST_F(TransformTweensTest, AddLocalAxesTurnsByTheGivenAnglesOnTopOfTheStart) {
    t.SetLocalEulerAngles({0, 90, 0});
    // 400 degrees is more than a turn, so it cannot be reduced to an end orientation first: that
    // would leave 40 degrees, and a quarter of the time would give 100 instead of 190.
    engine::LocalRotateTo(t, {0, 400, 0}, 1.0f, RotateMode::AddLocalAxes).WithEase(Ease::Linear);
    Steps(1);  // +100 degrees: 190 in all
    Vec3 expected = engine::EulerDegrees({0, 190, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(Forward().x, expected.x, 1e-4f);
    EXPECT_NEAR(Forward().z, expected.z, 1e-4f);
    Steps(3);
    expected = engine::EulerDegrees({0, 130, 0}) * Vec3(0, 0, 1);  // 90 + 400 = 490 = 130
    EXPECT_NEAR(Forward().x, expected.x, 1e-4f);
    EXPECT_NEAR(Forward().z, expected.z, 1e-4f);
}

TEST_F(TransformTweensTest, QuaternionLocalRotateAndScale) {
    engine::LocalRotateTo(t, engine::EulerDegrees({0, 90, 0}), 1.0f).WithEase(Ease::Linear);
    engine::ScaleTo(t, 3.0f, 1.0f).WithEase(Ease::Linear);
    // Halfway, the turn is at 45 degrees, whose sine is sqrt(0.5), and the scale is midway between
    // 1 and 3.
    Steps(2);
    EXPECT_NEAR(Forward().x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(t.localScale().y, 2.0f, 1e-5f);
    Steps(2);
    EXPECT_NEAR(Forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(t.localScale(), Vec3(3, 3, 3));
}

struct PunchCase {
    float elasticity;
    // Decides which lower bound is checked: well below the start, or no lower than the start apart
    // from rounding.
    bool swingsPastTheStart;
};

class TransformPunch : public TransformTweensTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(TransformPunch, SwingsTowardsThePunchAndSettlesWhereItBegan) {
    const auto c = GetParam();
    t.SetLocalScale({1, 1, 1});
    Tween p = engine::PunchScale(t, {0.2f, 0.2f, 0.2f}, 1.0f, 10, c.elasticity).WithEase(Ease::Linear);
    float highest = 1, lowest = 1;
    int turns = 0;
    float last = 1, lastStep = 0;
    for (int i = 0; i < 100; ++i) {
        e.Step(0.01);
        const float x = t.localScale().x;
        highest = std::max(highest, x);
        lowest = std::min(lowest, x);
        const float step = x - last;
        // Two successive changes of opposite sign mean that the scale has turned round. lastStep
        // begins at 0, so the first step cannot count.
        if (step * lastStep < 0) ++turns;
        // A flat step keeps the earlier direction, so a reversal across equal samples is still
        // counted.
        if (step != 0) lastStep = step;
        last = x;
    }
    EXPECT_FALSE(p.IsActive());
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    // The peak can be at most 1 + 0.2. Samples may fall beside it, so the lower limit leaves some
    // room.
    EXPECT_GT(highest, 1.17f);
    EXPECT_LE(highest, 1.2f + 1e-5f);
    if (c.swingsPastTheStart)
        EXPECT_LT(lowest, 0.9f);
    else
        EXPECT_GE(lowest, 1.0f - 1e-6f);
    // Ten swings have nine reversals between them.
    EXPECT_GE(turns, 9) << "ten swings";
}

INSTANTIATE_TEST_SUITE_P(Elasticity, TransformPunch, ::testing::Values(PunchCase{1.0f, true}, PunchCase{0.0f, false}));

TEST_F(TransformTweensTest, PunchRotationAndPositionReturnToTheStart) {
    t.SetLocalPosition({0, 0.2f, 0});
    t.SetLocalEulerAngles({0, 0, 30});
    const engine::Quat start = t.localRotation();
    engine::PunchPosition(t, {0.005f, 0, 0}, 2.0f, 10, 1.0f).WithEase(Ease::InQuad);
    engine::PunchRotation(t, {0, 0, 5}, 0.5f, 20, 0.3f);
    float maxX = 0;
    float maxAngle = 0;
    // 200 steps of 0.01 cover the two-second position punch. The rotation punch is over after 0.5,
    // so the final check also shows that it stays at rest.
    for (int i = 0; i < 200; ++i) {
        e.Step(0.01);
        maxX = std::max(maxX, std::fabs(t.localPosition().x));
        // Multiplying by the inverse of the start leaves just the rotation added by the punch, so
        // the 30 degree tilt does not count towards the angle.
        maxAngle = std::max(maxAngle, glm::degrees(glm::angle(glm::inverse(start) * t.localRotation())));
    }
    EXPECT_GT(maxX, 0.003f);
    EXPECT_LE(maxX, 0.005f + 1e-6f);
    EXPECT_GT(maxAngle, 3.0f);
    EXPECT_LE(maxAngle, 5.0f + 1e-3f);
    EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-7f);
    EXPECT_NEAR(t.localPosition().y, 0.2f, 1e-7f);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(start) * t.localRotation())), 0.0f, 1e-2f);
}

TEST_F(TransformTweensTest, ShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
    t.SetLocalPosition({1, 1, 1});
    engine::ShakePosition(t, 1.0f, {0.1f, 0.2f, 0}, 10).WithEase(Ease::Linear);
    bool moved = false;
    for (int i = 0; i < 100; ++i) {
        e.Step(0.01);
        const Vec3 d = t.localPosition() - Vec3(1, 1, 1);
        // Without this a shake that did nothing would pass every limit below.
        moved = moved || glm::length(d) > 0.01f;
        EXPECT_LE(std::fabs(d.x), 0.1f + 1e-6f);
        EXPECT_LE(std::fabs(d.y), 0.2f + 1e-6f);
        // The strength on z is 0, so that axis has to stay exactly where it was, with no
        // tolerance.
        EXPECT_EQ(d.z, 0.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(t.localPosition(), Vec3(1, 1, 1));
}

}  // namespace
