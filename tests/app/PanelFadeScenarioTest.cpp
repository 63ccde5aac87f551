// The shops fade in over what they open on, rising into place, and fade out
// when closed; presses follow the panel at once either way.
#include <gtest/gtest.h>

#include "app/UiWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "ui/StorePanel.h"

namespace {

TEST(PanelFadeScenario, TheStoreFadesAndRisesInAndFadesOutWhileTakingPressesOnlyWhenShown) {
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    engine::GameObject* card = g.h().Find("Canvas/StorePanel/Card");
    auto* cardRect = card->GetComponent<engine::RectTransform>();
    auto y = [&] { return cardRect->ScreenRect().y; };
    const float restY = y();
    auto seen = [&] { return engine::CanvasGroup::Resolve(card); };
    EXPECT_EQ(seen().alpha, 0.0f);
    EXPECT_FALSE(seen().blocksRaycasts);

    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StoreButton"));
    g.StepFrames(2);
    EXPECT_GT(seen().alpha, 0.0f);
    EXPECT_LT(seen().alpha, 1.0f);
    EXPECT_LT(y(), restY);  // still rising
    EXPECT_TRUE(seen().blocksRaycasts);                 // but already in the way of the menu
    EXPECT_TRUE(seen().interactable);
    g.StepSeconds(uiwidgets::PanelFade::kInSeconds + 0.1);
    EXPECT_EQ(seen().alpha, 1.0f);
    EXPECT_FLOAT_EQ(y(), restY);

    ASSERT_TRUE(g.h().Press("Canvas/StorePanel/Card/CloseButton"));
    g.StepFrames(1);
    EXPECT_FALSE(StorePanel::Instance()->IsShown());
    EXPECT_GT(seen().alpha, 0.0f);  // fading out
    EXPECT_FALSE(seen().blocksRaycasts);  // and out of the way already
    EXPECT_FALSE(seen().interactable);
    EXPECT_FLOAT_EQ(y(), restY);  // it does not sink as it goes
    g.StepSeconds(uiwidgets::PanelFade::kOutSeconds + 0.1);
    EXPECT_EQ(seen().alpha, 0.0f);
}

}  // namespace
