#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/input/Screen.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "support/StageDriver.h"
#include "ui/ChallengePanel.h"
#include "ui/MenuPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/UIManager.h"

using burltest::Picture;
using burltest::Shoot;
using burltest::WindowAvailable;

namespace {

std::filesystem::path Shot(const char* name) {
    return std::filesystem::temp_directory_path() / ("burl_" + std::string(name) + std::to_string(::getpid()) + ".png");
}

// The paper card and its green accept button cover the middle of the screen.
TEST(ScreensRenderTest, TheOrderCardShowsOverTheMenu) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    burltest::GameHarness g(burltest::ConsentedLaunch({{"OrderLevelFrequency", "1"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StartButton"));
    g.StepSeconds(1.2);  // the card has slid in
    Picture shot;
    ASSERT_TRUE(Shoot(g, Shot("order"), shot));
    EXPECT_EQ(shot.w, engine::Screen::width());
    // Paper (0.99, 0.93, 0.80) round the card's words, the accept button's green and the refusal's red below
    // (the buttons are shaded: lighter at the top, darker at the bottom, so their colour is matched loosely).
    EXPECT_GT(shot.Share(0.1f, 0.5f, 0.9f, 0.58f, 252, 237, 204), 0.5);
    EXPECT_GT(shot.Share(0.3f, 0.6f, 0.7f, 0.7f, 92, 184, 84, 40), 0.3);
    EXPECT_GT(shot.Share(0.35f, 0.72f, 0.65f, 0.8f, 219, 84, 64, 40), 0.2);
    engine::Screen::Reset();
}

TEST(ScreensRenderTest, TheSettingsPopupShowsItsCardAndSwitches) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    Picture before;
    ASSERT_TRUE(Shoot(g, Shot("menu"), before));
    const double paperBefore = before.Share(0.25f, 0.35f, 0.75f, 0.45f, 252, 237, 204);
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/SettingsButton"));
    g.StepSeconds(0.4);
    Picture shot;
    ASSERT_TRUE(Shoot(g, Shot("settings"), shot));
    const double paper = shot.Share(0.25f, 0.35f, 0.75f, 0.45f, 252, 237, 204);
    EXPECT_GT(paper, 0.3);
    EXPECT_LT(paperBefore, 0.05);
    // The two switches are on: their green sits on the card's right half.
    EXPECT_GT(shot.Share(0.5f, 0.3f, 0.85f, 0.5f, 92, 184, 84), 0.05);
    // The sound switch's white knob sits at the right end of its track while on,
    // and at the left end, on a grey track, once switched off.
    auto knobRight = [](const Picture& p) { return p.Share(0.76f, 0.318f, 0.80f, 0.345f, 255, 255, 255, 30); };
    auto knobLeft = [](const Picture& p) { return p.Share(0.64f, 0.318f, 0.68f, 0.345f, 255, 255, 255, 30); };
    EXPECT_GT(knobRight(shot), 0.6);
    EXPECT_LT(knobLeft(shot), 0.1);
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/SettingsPopup/Container/Sound/Switch"));
    g.StepSeconds(0.3);  // the knob has slid over
    Picture off;
    ASSERT_TRUE(Shoot(g, Shot("settings_off"), off));
    EXPECT_GT(knobLeft(off), 0.6);
    EXPECT_LT(knobRight(off), 0.1);
    EXPECT_GT(off.Share(0.72f, 0.318f, 0.82f, 0.345f, 158, 148, 138), 0.4);  // the off grey
    engine::Screen::Reset();
}

// In a level the gear below the stage's display opens the settings panel over
// the stage: its card, with the vibration switch on (green), hides the board.
TEST(ScreensRenderTest, TheStageGearOpensTheSettingsPanelOverTheLevel) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StartButton"));
    g.StepSeconds(1.5);
    Picture stage;
    ASSERT_TRUE(Shoot(g, Shot("stage_gear"), stage));
    ASSERT_TRUE(g.h().Press("Canvas/StageHud/Card/SettingsButton"));
    g.StepSeconds(0.6);
    Picture panel;
    ASSERT_TRUE(Shoot(g, Shot("stage_settings"), panel));
    // The paper card covers the middle where the board was, and the switch's green sits on its right.
    EXPECT_LT(stage.Share(0.2f, 0.42f, 0.8f, 0.5f, 252, 237, 204), 0.05);
    EXPECT_GT(panel.Share(0.2f, 0.42f, 0.8f, 0.5f, 252, 237, 204), 0.3);
    EXPECT_GT(panel.Share(0.6f, 0.3f, 0.85f, 0.45f, 92, 184, 84), 0.03);
    engine::Screen::Reset();
}

}  // namespace
#endif  // BURL_HAVE_GL
