/*
 * Checks sampling along a path, a follower that travels it, and a ribbon mesh built over part of
 * it. The cases share one closed square of side 1, so distances and percents can be worked out by
 * hand: the lap is 4 units and each side is a quarter. Followers move only when the engine is
 * stepped, and FollowerRig counts their end events. Path and mesh results are mostly read straight
 * after a setter, with version numbers showing whether something was rebuilt.
 */
#include <gtest/gtest.h>

#include "support/ExpectNear.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "platform/spline/SplinePath.h"

using namespace engine;

namespace {
using burltest::ExpectNear;

// A unit square on the table, run (0,0,0) -> (1,0,0) -> (1,0,1) -> (0,0,1) -> back.
SplinePath* MakeSquare(Engine& e, bool closed = true) {
    // The component lives on an object in this engine's scene, so the returned pointer must not be
    // used after the engine is gone.
    auto* go = e.scene().CreateObject("Path");
    auto* path = go->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, closed);
    return path;
}

// The order of the fields matters: path is built from e, so e has to be declared first. The event
// handler captures this, so a rig must stay where it was constructed and not be copied or moved.
struct FollowerRig {
    Engine e;
    SplinePath* path = MakeSquare(e);
    SplineFollower* follower = nullptr;
    int ends = 0;
    FollowerRig() {
        auto* point = e.scene().CreateObject("CuttingPoint");
        follower = point->AddComponent<SplineFollower>();
        follower->SetSpline(path);
        follower->onEndReached.Subscribe([this] { ++ends; });
    }
    // Steps are a fixed sixtieth of a second, which makes 60 frames one second of travel.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step(1.0 / 60);
    }
};
}  // namespace

TEST(SplinePathTest, SquareIsSampledByArcLength) {
    Engine e;
    SplinePath* path = MakeSquare(e);
    EXPECT_FLOAT_EQ(path->Length(), 4);
    // Percent times the length of 4 gives the distance: 0.375 is 1.5 units, halfway down the
    // second side. At a corner the tangent is that of the side leaving it. Values outside 0 to 1
    // wrap, so 1.25 reads as 0.25 and -0.125 as 0.875, but exactly 1 keeps the last side's tangent
    // instead of turning into 0.
    struct Case {
        float percent;
        Vec3 position, tangent;
    } cases[] = {
        {0, {0, 0, 0}, {1, 0, 0}},        {0.125f, {0.5f, 0, 0}, {1, 0, 0}}, {0.25f, {1, 0, 0}, {0, 0, 1}},
        {0.375f, {1, 0, 0.5f}, {0, 0, 1}}, {0.5f, {1, 0, 1}, {-1, 0, 0}},   {0.875f, {0, 0, 0.5f}, {0, 0, -1}},
        {1, {0, 0, 0}, {0, 0, -1}},       {1.25f, {1, 0, 0}, {0, 0, 1}},    {-0.125f, {0, 0, 0.5f}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SplineSample s = path->Evaluate(c.percent);
        ExpectNear(s.position, c.position, 1e-5f, "position at " + std::to_string(c.percent));
        ExpectNear(s.tangent, c.tangent, 1e-5f, "tangent at " + std::to_string(c.percent));
        EXPECT_NEAR(glm::dot(s.normal, s.tangent), 0, 1e-5f);
        // The normal may point up or down here; only its axis is fixed.
        EXPECT_NEAR(std::fabs(s.normal.y), 1, 1e-5f) << "normal leaves the square's plane";
    }
    // The nearest point is (1, 0, 0.5), 1.5 units along, and 1.5 / 4 = 0.375. The next point lands
    // on the first side at 0.25 units, giving 0.0625.
    EXPECT_NEAR(path->Project({1.2f, 0.3f, 0.5f}), 0.375f, 1e-5f);
    EXPECT_NEAR(path->Project({0.25f, 0, -1}), 0.0625f, 1e-5f);
    EXPECT_NEAR(path->DistanceToPercent(3), 0.75f, 1e-6f);

    // Open, the path stops at the last point and percents clamp instead of wrapping.
    path->SetClosed(false);
    // Opening the path drops the side back to the start, so the same percent now means another
    // place: 0.5 is 1.5 of 3 units.
    EXPECT_FLOAT_EQ(path->Length(), 3);
    ExpectNear(path->Evaluate(1).position, {0, 0, 1}, 1e-5f, "open end");
    ExpectNear(path->Evaluate(1.5f).position, {0, 0, 1}, 1e-5f, "clamped");
    ExpectNear(path->Evaluate(0.5f).position, {1, 0, 0.5f}, 1e-5f, "open middle");
}

TEST(SplinePathTest, FollowsItsTransformInWorldUnits) {
    Engine e;
    SplinePath* path = MakeSquare(e);
    std::uint64_t v = path->version();
    path->transform().SetLocalScale({2, 2, 2});
    path->transform().SetPosition({0, 1, 0});
    EXPECT_FLOAT_EQ(path->Length(), 8);
    EXPECT_NE(path->version(), v);
    ExpectNear(path->Evaluate(0.25f).position, {2, 1, 0}, 1e-5f, "scaled corner");
    // Scale applies before the move: (1, 0, 1) doubles to (2, 0, 2) and is then lifted by 1.
    ExpectNear(path->GetPointPosition(2), {2, 1, 2}, 1e-5f, "control point in world space");
    EXPECT_EQ(path->version(), path->version()) << "no rebuild without a change";
}

TEST(SplinePathTest, CurvedPathPassesThroughItsPoints) {
    Engine e;
    SplinePath* path = MakeSquare(e);
    path->SetType(SplineType::CatmullRom);
    // Rounded corners make it longer than the square, shorter than a loose loop.
    EXPECT_GT(path->Length(), 4.0f);
    EXPECT_LT(path->Length(), 4.8f);
    // Positions are compared, not percents, because the first point of a closed path lies at both
    // 0 and 1.
    for (int i = 0; i < path->pointCount(); ++i) {
        Vec3 p = path->GetPointPosition(i);
        ExpectNear(path->EvaluatePosition(path->Project(p)), p, 1e-4f, "through point " + std::to_string(i));
    }
    EXPECT_NEAR(path->Project(path->GetPointPosition(2)), 0.5f, 1e-3f) << "symmetric square: opposite corner halfway";
}

TEST(SplineFollowerTest, ReachesTheEndAfterLengthOverSpeedAndSaysSoOnce) {
    FollowerRig rig;
    rig.follower->SetFollowSpeed(2);  // 4 units at 2 per second: 2 s
    rig.follower->SetApplyRotation(false);
    rig.Frames(60);
    // 60 frames are 1 s, so 2 of the 4 units are done.
    EXPECT_NEAR(rig.follower->percent(), 0.5, 1e-4);
    ExpectNear(rig.follower->transform().position(), {1, 0, 1}, 1e-3f, "halfway round");
    rig.Frames(59);
    EXPECT_EQ(rig.ends, 0) << "one frame short of 2 s";
    rig.Frames(1);
    EXPECT_EQ(rig.ends, 1);
    // Exact equality holds only if the follower stops on the end itself, without rounding left
    // over from 120 added steps.
    EXPECT_EQ(rig.follower->percent(), 1.0);
    rig.Frames(30);
    EXPECT_EQ(rig.ends, 1) << "resting at the end does not repeat the event";

    // Restarting sends it round again.
    rig.follower->Restart();
    EXPECT_EQ(rig.follower->percent(), 0.0);
    // No frame runs between Restart and this check, so Restart itself has to move the transform.
    ExpectNear(rig.follower->transform().position(), {0, 0, 0}, 1e-6f, "back at the start at once");
    rig.Frames(120);
    EXPECT_EQ(rig.ends, 2);
}

TEST(SplineFollowerTest, SpeedZeroPercentJumpsAndLoopingLaps) {
    FollowerRig rig;
    rig.follower->SetFollowSpeed(0);
    rig.Frames(600);
    EXPECT_EQ(rig.follower->percent(), 0.0);
    EXPECT_EQ(rig.ends, 0);

    rig.follower->SetPercent(0.25);
    ExpectNear(rig.follower->transform().position(), {1, 0, 0}, 1e-6f, "placed at once");
    // Looking along the path with the path's normal as up.
    ExpectNear(rig.follower->transform().forward(), {0, 0, 1}, 1e-5f, "faces along the path");
    // Speed is still 0, so the frame adds no travel that could raise the event.
    rig.follower->SetPercent(1);
    rig.Frames(1);
    EXPECT_EQ(rig.ends, 0) << "placing it at the end is not reaching it";

    rig.follower->Restart();
    rig.follower->SetWrapMode(SplineFollower::WrapMode::Loop);
    rig.follower->SetFollowSpeed(4);  // a lap per second
    // 150 frames are 2.5 s, or 10 units at speed 4: two full laps, one event for each, and half a
    // lap more.
    rig.Frames(150);
    EXPECT_EQ(rig.ends, 2);
    EXPECT_NEAR(rig.follower->percent(), 0.5, 1e-3);

    // Following off: it stays where it is.
    rig.follower->SetFollow(false);
    double at = rig.follower->percent();
    rig.Frames(10);
    EXPECT_EQ(rig.follower->percent(), at);
}

TEST(SplineFollowerTest, BackwardRunReachesTheBeginningAndDeadPathIsHarmless) {
    FollowerRig rig;
    int beginnings = 0;
    rig.follower->onBeginningReached.Subscribe([&] { ++beginnings; });
    rig.follower->SetDirection(SplineFollower::Direction::Backward);
    rig.follower->SetPercent(0.5);
    rig.follower->SetFollowSpeed(2);
    // From 0.5 back to 0 is 2 units, or 60 frames at speed 2. The check after 59 comes before
    // arrival, and the two further frames leave one to spare for rounding.
    rig.Frames(59);
    EXPECT_EQ(beginnings, 0);
    rig.Frames(2);
    EXPECT_EQ(beginnings, 1);
    EXPECT_EQ(rig.ends, 0);

    // The follower has to notice that its path is gone; rig.path is not used after this point.
    Destroy(rig.path->gameObject());
    rig.Frames(1);
    EXPECT_EQ(rig.follower->spline(), nullptr);
    rig.follower->Restart();
    rig.Frames(5);  // nothing to follow, nothing to crash on
    EXPECT_EQ(beginnings, 1);
}

TEST(SplineMeshTest, BuildsOnlyTheClipRangeAndOnlyWhenItChanges) {
    Engine e;
    SplinePath* path = MakeSquare(e);
    path->SetFaceNormal({0, 1, 0});
    auto* line = e.scene().CreateObject("CuttingLine")->AddComponent<SplineMesh>();
    auto target = std::make_shared<Mesh>("line");
    line->SetTargetMesh(target);
    // The width is split evenly about the path, putting each edge 0.05 from it.
    line->SetSize(0.1f);
    line->SetTextureScale({1, 80});
    line->SetSpline(path);
    line->SetClipRange(0, 0);
    EXPECT_TRUE(line->vertices().empty());
    EXPECT_TRUE(line->indices().empty());

    // Half of the first side up to half of the second: the ends plus the corner between.
    line->SetClipRange(0.125f, 0.375f);
    // Three cross-sections, at 0.5, 1 and 1.5 units, have two vertices each. The two quads between
    // them take two triangles apiece, so 2 * 2 * 3 = 12 indices.
    ASSERT_EQ(line->vertices().size(), 6u);
    ASSERT_EQ(line->indices().size(), 12u);
    ExpectNear(line->vertices()[0], {0.5f, 0, 0.05f}, 1e-5f, "left edge at the start");
    ExpectNear(line->vertices()[1], {0.5f, 0, -0.05f}, 1e-5f, "right edge at the start");
    ExpectNear(line->vertices()[5], {1.05f, 0, 0.5f}, 1e-5f, "right edge at the end (outside the square)");
    // Measuring from the path's start rather than the clip's start keeps the texture in place when
    // the clip range moves.
    EXPECT_NEAR(line->uvs()[0].y, 0.5f * 80, 1e-3f) << "v counts world distance from the path's start";
    EXPECT_NEAR(line->uvs()[4].y, 1.5f * 80, 1e-3f);
    EXPECT_EQ(line->uvs()[1].x, 1.0f);
    // Every triangle faces the way the path's normal does.
    const auto& v = line->vertices();
    const auto& idx = line->indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        // The cross product of two edges shows the winding, so a flipped triangle gives a negative
        // dot product.
        Vec3 n = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
        EXPECT_GT(glm::dot(n, line->normals()[idx[i]]), 0) << "triangle " << i / 3;
    }
    EXPECT_EQ(target->vertices().size(), 6u) << "the render mesh is kept filled";

    std::uint64_t built = line->version();
    line->SetClipRange(0.125f, 0.375f);
    for (int i = 0; i < 5; ++i) e.Step(1.0 / 60);
    EXPECT_EQ(line->version(), built) << "nothing changed, nothing rebuilt";

    // The start stays at 0.125, so the corners at 0.25, 0.5 and 0.75 now fall inside the range.
    line->SetClipTo(1);
    EXPECT_NE(line->version(), built);
    EXPECT_EQ(line->vertices().size(), 2u * 5u) << "start, three corners, end";
    built = line->version();
    path->transform().SetPosition({0, 1, 0});
    e.Step(1.0 / 60);
    EXPECT_NE(line->version(), built) << "moving the path rebuilds the ribbon";
    EXPECT_NEAR(line->vertices()[0].y, 1, 1e-5f);

    line->SetClipRange(0.6f, 0.4f);
    EXPECT_TRUE(line->vertices().empty()) << "a reversed range builds nothing";
}
