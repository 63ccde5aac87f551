#ifdef BURL_HAVE_GL
// The rate-us panel drawn over the menu: its card in the middle, the green
// yes and the sand-coloured no side by side below the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "analytics/KelmReview.h"
#include "analytics/RateUsPanelMiddle.h"
#include "platform/input/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "support/StageDriver.h"

using burltest::Picture;
using burltest::Shoot;
using burltest::WindowAvailable;

namespace {

TEST(RateUsPanelRenderTest, CardTitleAndBothButtonsShowOverTheMenu) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    burltest::GameHarness g(burltest::ConsentedLaunch({{"rate_us_type", "0"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    auto* review = Kelm::Core::KelmReview::Instance();
    ASSERT_TRUE(review && review->RateUsPanel);
    review->RateUsPanel->Open(nullptr);
    g.StepFrames(2);
    Picture shot;
    const auto path = std::filesystem::temp_directory_path() / ("burl_rateus" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Shoot(g, path, shot));
    // The card (0.99, 0.95, 0.86) spans the middle; it is 900 x 760 of 1080 x 1920.
    const float cardTop = 0.5f - 380.0f / 1920.0f, cardBottom = 0.5f + 380.0f / 1920.0f;
    EXPECT_GT(shot.Share(0.12f, cardTop + 0.01f, 0.88f, cardTop + 0.03f, 252, 242, 219), 0.9);
    // The title's words put ink on the card's upper part.
    const float titleY = 0.5f - 250.0f / 1920.0f;
    EXPECT_GT(shot.Other(0.15f, titleY - 0.02f, 0.85f, titleY + 0.02f, 252, 242, 219), 0.03);
    // Yes (0.55, 0.80, 0.40) on the left, No (0.90, 0.78, 0.62) on the right, on one row.
    const float rowY = 0.5f + 250.0f / 1920.0f;
    EXPECT_GT(shot.Share(0.25f, rowY - 0.02f, 0.45f, rowY + 0.02f, 140, 204, 102), 0.4);
    EXPECT_GT(shot.Share(0.55f, rowY - 0.02f, 0.75f, rowY + 0.02f, 229, 199, 158), 0.4);
    EXPECT_LT(shot.Share(0.55f, rowY - 0.02f, 0.75f, rowY + 0.02f, 140, 204, 102), 0.05);
    // Outside the card the menu is dimmed, not covered.
    EXPECT_LT(shot.Share(0.0f, cardBottom + 0.05f, 1.0f, 1.0f, 252, 242, 219), 0.05);
    engine::Screen::Reset();
}

}  // namespace
#endif  // BURL_HAVE_GL
