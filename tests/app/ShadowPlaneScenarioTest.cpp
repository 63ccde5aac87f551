// Shadows fall on the table while the player works the piece; once the
// finished piece is lifted before the finish's backdrop (which hides the
// table) no shadow plane takes one, or its dark patch would float over the
// backdrop.
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/GameState.h"
#include "platform/core/Scene.h"
#include "platform/render/ShadowPlane.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

using burltest::GameHarness;

namespace {

// How many shadow planes take shadows now, and how many there are.
std::pair<int, int> TakingShadows(GameHarness& g) {
    int on = 0, all = 0;
    for (engine::ShadowPlane* plane : g.h().scene().FindObjectsOfType<engine::ShadowPlane>(true)) {
        ++all;
        if (plane->isActiveAndEnabled()) ++on;
    }
    return {on, all};
}

}  // namespace

TEST(ShadowPlaneScenario, TheTableTakesShadowsInTheStagesAndNotOnTheFinish) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.game()->StartGameplay();
    g.StepFrames(2);
    ASSERT_EQ(g.state(), GameState::Scrape);
    const auto [onInStage, planes] = TakingShadows(g);
    ASSERT_GT(planes, 0);
    EXPECT_EQ(onInStage, planes) << "the stages' table takes the piece's and the tools' shadows";

    for (int guard = 0; guard < 10 && g.state() != GameState::Finish; ++guard) {
        g.StepFrames(1);
        if (g.state() != GameState::Finish) g.FinishCurrentStage();
    }
    ASSERT_EQ(g.state(), GameState::Finish);
    g.StepFrames(2);
    EXPECT_EQ(TakingShadows(g).first, 0) << "a shadow plane still takes shadows behind the finished piece";
}
