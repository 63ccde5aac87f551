#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "platform/spline/SplinePath.h"
#include "stages/CutManager.h"
#include "stages/PhysicalButton.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {
using burltest::GameHarness;
using burltest::StageDriver;
using engine::Vec3;

// A launch taken through the menu to the cut stage, the line printed and the button in place.
struct CutReady {
    explicit CutReady(std::map<std::string, std::string> remote = {})
        : g(burltest::ConsentedLaunch(std::move(remote))), d(g) {}
    bool Reach() {
        if (!g.RunUntilMenu() || !d.SkipTo(GameState::Cut)) return false;
        c = g.cut();
        return d.WaitUntilCutAllowed();
    }
    GameHarness g;
    StageDriver d;
    CutManager* c = nullptr;
};

TEST(CutStageScenario, TheLineIsPrintedAndTheButtonArrivesBeforeCuttingIsAllowed) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    CutManager* c = g.cut();
    std::vector<bool> drawn;
    c->OnCuttingLineIsDrawn.Subscribe([&](bool on) { drawn.push_back(on); });
    ASSERT_TRUE(d.SkipTo(GameState::Cut));
    EXPECT_EQ(drawn, std::vector<bool>{false});
    ASSERT_NE(c->cuttingLine, nullptr);
    EXPECT_FLOAT_EQ(c->cuttingLine->clipTo(), 0.0f);
    EXPECT_FLOAT_EQ(c->cuttingLine->size(), 0.01f);
    EXPECT_EQ(c->cuttingLine->textureScale(), engine::Vec2(1.0f, 80.0f));

    // A touch on the button while the line prints does nothing.
    g.StepSeconds(2.1);
    EXPECT_NEAR(glm::distance(c->physicalButton->transform().localPosition(), c->_targetPressButtonPos), 0.0f, 1e-4f);
    g.h().TouchDown(d.CutButtonPoint());
    g.StepFrames(3);
    EXPECT_FALSE(c->physicalButton->IsPressed());
    EXPECT_DOUBLE_EQ(c->SPfollower->percent(), 0.0);
    g.h().TouchUp(d.CutButtonPoint());
    g.StepFrames(1);
    EXPECT_EQ(drawn.size(), 1u);

    // 2.5 s of printing at 0.4 of the path per second.
    ASSERT_TRUE(d.WaitUntilCutAllowed(1.0));
    EXPECT_FLOAT_EQ(c->cuttingLine->clipTo(), 1.0f);
    EXPECT_EQ(drawn, (std::vector<bool>{false, true}));
    EXPECT_TRUE(c->laser->activeSelf());
    EXPECT_TRUE(c->particleSystems->activeSelf());
    EXPECT_TRUE(c->sphere->activeSelf());
}

TEST(CutStageScenario, TheCutMovesOnlyWhileHeldAndAReleaseContinuesTheSameBurntLine) {
    CutReady ready;
    ASSERT_TRUE(ready.Reach());
    auto& [g, d, c] = ready;
    const float speed = 50.0f / 100.0f;  // CutStageLaserSpeed default, world units per second
    const float length = c->SPfollower->spline()->Length();
    ASSERT_GT(length, 1.0f);

    g.haptics().Clear();
    g.h().TouchDown(d.CutButtonPoint());
    g.StepSeconds(1.0);
    EXPECT_TRUE(c->physicalButton->IsPressed());
    EXPECT_TRUE(c->cuttingParticle->isPlaying());
    EXPECT_TRUE(c->_laserLineRenderer->enabled());
    // The beam runs from the head to the cutting point (as it stood when the stage updated).
    EXPECT_NEAR(glm::distance(c->_laserLineRenderer->GetPosition(0), c->laser->transform().position()), 0.0f, 1e-5f);
    EXPECT_LT(glm::distance(c->_laserLineRenderer->GetPosition(1), c->particleSystems->transform().position()),
              speed / 60.0f * 1.5f);
    // A pulse at most every 0.1 s while held.
    const std::size_t pulses = g.haptics().Played().size();
    EXPECT_GE(pulses, 8u);
    EXPECT_LE(pulses, 11u);
    const double afterFirstHold = c->SPfollower->percent();
    // The first frame goes to the press itself; the point moves in every frame after.
    EXPECT_NEAR(afterFirstHold * length, speed * (59.0f / 60.0f), speed * 0.5f / 60.0f);
    ASSERT_EQ(c->AllLines.size(), 1u);
    const int pointsAfterFirstHold = c->_DrawedLineRenderer->positionCount();
    EXPECT_GT(pointsAfterFirstHold, 30);

    g.h().TouchUp(d.CutButtonPoint());
    g.StepFrames(1);
    const double atRelease = c->SPfollower->percent();
    const std::size_t pulsesAtRelease = g.haptics().Played().size();
    g.StepSeconds(1.0);
    EXPECT_FALSE(c->physicalButton->IsPressed());
    EXPECT_DOUBLE_EQ(c->SPfollower->percent(), atRelease);  // no movement while released
    EXPECT_FALSE(c->cuttingParticle->isPlaying());
    EXPECT_FALSE(c->_laserLineRenderer->enabled());
    EXPECT_EQ(c->_DrawedLineRenderer->positionCount(), pointsAfterFirstHold + 1);  // the release frame's point
    EXPECT_EQ(g.haptics().Played().size(), pulsesAtRelease);  // no pulses while released

    g.h().TouchDown(d.CutButtonPoint());
    g.StepSeconds(1.0);
    EXPECT_GT(c->SPfollower->percent(), atRelease);
    ASSERT_EQ(c->AllLines.size(), 1u);  // the same line goes on
    EXPECT_GT(c->_DrawedLineRenderer->positionCount(), pointsAfterFirstHold + 30);
    // The burnt line runs behind the cutting point.
    const engine::Vec3 last = c->_DrawedLineRenderer->GetPosition(c->_DrawedLineRenderer->positionCount() - 1);
    EXPECT_LT(glm::distance(last, c->particleSystems->transform().position()), speed / 60.0f * 2.0f);
}

TEST(CutStageScenario, ReachingTheEndDropsTheBorderSpinsTheShapeAndStartsPainting) {
    CutReady ready;
    ASSERT_TRUE(ready.Reach());
    auto& [g, d, c] = ready;
    LevelAsset* asset = g.levels()->CurrentLevelInstance.levelAsset.get();
    ASSERT_NE(asset, nullptr);
    const engine::Vec3 shapeHome = asset->levelShape->transform().position();
    const float borderHomeY = asset->outerBorder->transform().position().y;

    g.h().TouchDown(d.CutButtonPoint());
    const float seconds = c->SPfollower->spline()->Length() / 0.5f;
    ASSERT_TRUE(g.h().RunUntil([c] { return c->IsFinishing(); }, seconds + 1.0));
    g.h().TouchUp(d.CutButtonPoint());
    const double finishedAt = engine::Time::timeAsDouble();
    EXPECT_FALSE(c->physicalButton->IsEnabled());
    EXPECT_TRUE(c->AllLines.empty());
    EXPECT_FALSE(c->particleSystems->activeSelf());
    EXPECT_EQ(c->_laserLineRenderer->positionCount(), 0);

    g.StepSeconds(0.5);  // the button is back off the table and put away
    EXPECT_NEAR(glm::distance(c->physicalButton->transform().localPosition(), c->_initialPressButtonPos), 0.0f, 1e-3f);
    g.StepSeconds(0.25);
    EXPECT_FALSE(c->physicalButton->gameObject()->activeSelf());
    // Half way through the 1.5 s spin (ease out-quad) the shape has turned three quarters of a full turn.
    const Vec3 side = asset->levelShape->transform().localRotation() * Vec3(1.0f, 0.0f, 0.0f);
    const float turned = std::fmod(glm::degrees(std::atan2(-side.z, side.x)) + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 270.0f, 6.0f);
    g.StepSeconds(0.25);  // the lift toward the camera, and the camera's pull-back, take 1 s
    EXPECT_NEAR(asset->levelShape->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(glm::distance(engine::Camera::main()->transform().position(), Vec3(0.0f, 2.5f, -1.6f)), 0.0f, 0.02f);
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Paint; }, 3.0));
    // The spin and lift take 1.5 s, the way back 1 s more.
    EXPECT_NEAR(engine::Time::timeAsDouble() - finishedAt, 2.5, 3.0 / 60.0);
    EXPECT_NEAR(glm::distance(asset->levelShape->transform().position(), shapeHome), 0.0f, 1e-3f);
    EXPECT_FALSE(c->IsGameplayActive());
    EXPECT_FALSE(c->laser->activeSelf());
    EXPECT_DOUBLE_EQ(c->SPfollower->percent(), 0.0);  // restarted
    EXPECT_FALSE(c->physicalButton->gameObject()->activeSelf());
    auto finishes = g.analytics().EventsNamed("level_finish");
    ASSERT_FALSE(finishes.empty());
    EXPECT_EQ(std::get<std::string>(finishes.back().Find("level_type")->value), "NormalLevel");
    EXPECT_EQ(std::get<std::string>(finishes.back().Find("result")->value), "win");

    // The border slid off in 2 s and, let go, has fallen for the last 0.5 s; it
    // falls on until the level manager switches it off.
    auto* body = asset->outerBorder->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(borderHomeY - asset->outerBorder->transform().position().y, 0.5f * 9.81f * 0.5f * 0.5f, 0.15f);
    ASSERT_TRUE(g.h().RunUntil([&] { return !asset->outerBorder->activeSelf(); }, 8.0));
}

TEST(CutStageScenario, ALaserSpeedOfZeroOrBelowIsReplacedByTheDefaultAndTheCutFinishes) {
    for (const char* speed : {"0", "-40"}) {
        SCOPED_TRACE(speed);
        CutReady ready(std::map<std::string, std::string>{{"CutStageLaserSpeed", speed}});
        ASSERT_TRUE(ready.Reach());
        auto& [g, d, c] = ready;
        EXPECT_EQ(g.log().Count(std::string("Tuning keys: \"CutStageLaserSpeed\" has the unusable value ") + speed +
                                " (allowed 1..2147483647); using 50"),
                  1);
        g.h().TouchDown(d.CutButtonPoint());
        const float seconds = c->SPfollower->spline()->Length() / 0.5f;  // the default, 50 hundredths a second
        EXPECT_TRUE(g.h().RunUntil([c] { return c->IsFinishing(); }, seconds + 1.0));
    }
}

TEST(CutStageScenario, TheSpaceKeyFinishesTheCut) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Cut));
    g.StepFrames(1);
    engine::Input::QueueKeyDown(engine::KeyCode::Space);
    g.StepFrames(1);
    engine::Input::QueueKeyUp(engine::KeyCode::Space);
    EXPECT_TRUE(g.cut()->IsFinishing());
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Paint; }, 3.0));
}

TEST(CutStageScenario, TheHeadStaysOutsideTheCuttingPointAtTheCuttingHeight) {
    CutReady ready;
    ASSERT_TRUE(ready.Reach());
    auto& [g, d, c] = ready;
    g.StepSeconds(6.0);  // 0.03 of the way per frame: long enough to settle
    const engine::Vec3 cp = c->particleSystems->transform().position();
    const engine::Vec3 head = c->laser->transform().position();
    EXPECT_NEAR(head.x, cp.x + (cp.x >= 0 ? 0.1f : -0.1f), 1e-3f);
    EXPECT_NEAR(head.z, cp.z + (cp.z >= 0 ? 0.1f : -0.1f), 1e-3f);
    EXPECT_NEAR(head.y, 0.3f, 1e-3f);
    // Aimed: its up axis points from the cutting point to the head.
    const engine::Vec3 up = c->laser->transform().up();
    EXPECT_NEAR(glm::dot(up, glm::normalize(head - cp)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(c->direction), 1.0f, 1e-5f);
}

// The head settles 0.1 outside the cutting point on each axis (a point on an
// axis counts as outside on the + side), and its aim depends only on where it
// is: coming back to a place after a trip round the piece gives the same turn.
TEST(CutStageScenario, TheHeadsRestingPlaceAndAimDependOnlyOnTheCuttingPoint) {
    CutReady ready;
    ASSERT_TRUE(ready.Reach());
    auto& [g, d, c] = ready;
    g.StepFrames(1);                  // the follower's first frame puts the point on the path
    c->SPfollower->SetFollow(false);  // from here the test places the cutting point itself
    const float y = c->particleSystems->transform().position().y;
    struct Case {
        float x, z;
        engine::Vec3 head;
    };
    const std::vector<Case> cases{{0.0f, 0.0f, {0.1f, 0.3f, 0.1f}},     {-0.2f, 0.15f, {-0.3f, 0.3f, 0.25f}},
                                  {-0.1f, -0.2f, {-0.2f, 0.3f, -0.3f}}, {0.25f, -0.1f, {0.35f, 0.3f, -0.2f}},
                                  {0.0f, 0.0f, {0.1f, 0.3f, 0.1f}}};
    engine::Quat firstTurn{1, 0, 0, 0};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 cp{cases[i].x, y, cases[i].z};
        c->particleSystems->transform().SetPosition(cp);
        g.StepSeconds(5.0);
        const engine::Vec3 head = c->laser->transform().position();
        EXPECT_NEAR(glm::distance(head, cases[i].head), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(c->laser->transform().up(), glm::normalize(head - cp)), 1.0f, 1e-5f);
        if (i == 0) firstTurn = c->laser->transform().rotation();
    }
    // Back at the first place: the same turn, not one twisted by the trip.
    EXPECT_NEAR(std::fabs(glm::dot(c->laser->transform().rotation(), firstTurn)), 1.0f, 1e-5f);
}

}  // namespace
