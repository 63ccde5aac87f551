#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "ui/ColorShopPanel.h"
#include "ui/MenuPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/StorePanel.h"
#include "ui/UIManager.h"

namespace {

// The viewport point of the middle of a widget found by its path.
engine::Vec2 MiddleOf(burltest::GameHarness& g, const char* path) {
    const engine::Rect r = g.h().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    return r.center() / engine::Vec2(static_cast<float>(engine::Screen::width()),
                                     static_cast<float>(engine::Screen::height()));
}

struct Shape {
    int width, height;
};

class PopupTouchScenario : public ::testing::TestWithParam<Shape> {};

// Over the menu, the store and the settings popup take every touch: taps on
// their backdrops and cards where the menu's buttons lie beneath reach none of
// those buttons; once a popup is closed the same spots work again.
TEST_P(PopupTouchScenario, PopupsAndTheirBackdropsKeepTouchesOffTheMenu) {
    burltest::GameHarness g(burltest::ConsentedLaunchOnScreen(GetParam().width, GetParam().height));
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    auto* ui = g.h().scene().FindObjectOfType<UIManager>(true);
    ASSERT_NE(ui, nullptr);
    SettingsPopup* popup = ui->menuPanel->settingsPopup;
    const engine::Vec2 settingsSpot = MiddleOf(g, "Canvas/MenuPanel/SettingsButton");
    const engine::Vec2 playSpot = MiddleOf(g, "Canvas/MenuPanel/StartButton");
    const engine::Vec2 badgeSpot = MiddleOf(g, "Canvas/MenuPanel/BrushBadge");
    const engine::Vec2 colourSpot = MiddleOf(g, "Canvas/MenuPanel/ColorShopButton");

    // The store: its backdrop over the settings button, its card over the play button.
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StoreButton"));
    g.StepSeconds(0.6);
    ASSERT_TRUE(ui->storePanel->IsShown());
    for (engine::Vec2 spot : {settingsSpot, playSpot, colourSpot}) {
        g.h().Tap(spot);
        g.StepSeconds(0.3);
        EXPECT_FALSE(popup->IsShow()) << spot.x << "," << spot.y;
        EXPECT_FALSE(ui->colorShopPanel->IsShown()) << spot.x << "," << spot.y;
        EXPECT_EQ(g.state(), GameState::Menu) << spot.x << "," << spot.y;
        EXPECT_TRUE(ui->storePanel->IsShown()) << spot.x << "," << spot.y;
    }
    // Closed, the store takes nothing even while it fades out: the settings button beneath answers at once.
    ASSERT_TRUE(g.h().Press("Canvas/StorePanel/Card/CloseButton"));
    ASSERT_FALSE(ui->storePanel->IsShown());
    g.h().Tap(settingsSpot);
    g.StepSeconds(0.6);
    ASSERT_TRUE(popup->IsShow());

    // The settings popup: its card over the play button, its backdrop over a badge
    // (a tap there closes the popup and nothing else).
    g.h().Tap(playSpot);
    g.StepSeconds(0.3);
    EXPECT_EQ(g.state(), GameState::Menu);
    EXPECT_TRUE(popup->IsShow());
    g.h().Tap(badgeSpot);
    g.StepSeconds(0.3);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(ui->storePanel->IsShown());

    // Closed, the popup takes nothing: the badge under where its backdrop was opens the store.
    g.h().Tap(badgeSpot);
    g.StepSeconds(0.3);
    EXPECT_TRUE(ui->storePanel->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PopupTouchScenario,
                         ::testing::Values(Shape{540, 960}, Shape{390, 844}, Shape{720, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

namespace {

// On the first level the colour shop opens by itself over the paint stage and
// says it is there for this piece; opened from the menu it is the colour shop.
TEST(ColourShopBeforePaintingScenario, TheShopThatOpensItselfSaysItIsForThisPiece) {
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);  // the loading overlay has gone
    auto* ui = g.h().scene().FindObjectOfType<UIManager>(true);
    auto title = [&g] {
        return g.h().Find("Canvas/ColorShopPanel/Card/Title")->GetComponentInChildren<engine::Text>(true)->text();
    };
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/ColorShopButton"));
    g.StepSeconds(0.5);
    ASSERT_TRUE(ui->colorShopPanel->IsShown());
    EXPECT_EQ(title(), "Colour shop");
    ASSERT_TRUE(g.h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
    g.StepSeconds(0.5);

    g.game()->StartGameplay();
    for (int guard = 0; guard < 6 && g.state() != GameState::Paint; ++guard) {
        g.StepFrames(1);
        if (g.state() != GameState::Paint) g.FinishCurrentStage();
    }
    ASSERT_EQ(g.state(), GameState::Paint);
    ASSERT_TRUE(g.h().RunUntil([ui] { return ui->colorShopPanel->IsShown(); }, 5.0));
    EXPECT_EQ(title(), "Colours for this piece");
    ASSERT_TRUE(g.h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
    g.StepSeconds(0.5);
    EXPECT_FALSE(ui->colorShopPanel->IsShown());
    EXPECT_EQ(title(), "Colour shop");
}

}  // namespace
