#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/input/Screen.h"
#include "platform/storage/PrefValue.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "support/StageDriver.h"
#include "ui/TutorialHand.h"

using burltest::Picture;
using burltest::Shoot;
using burltest::WindowAvailable;

namespace {

std::filesystem::path Shot(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("burl_hud_" + name + std::to_string(::getpid()) + ".png");
}

// How much of the band the hand sweeps over (its height below the fingertip, the width it
// moves over) is the hand's light skin, on the scrape stage of the first level.
double SkinInHandBand(std::vector<engine::PrefEntry> prefs) {
    auto options = burltest::ConsentedLaunch();
    options.prefsAtStart = std::move(prefs);
    burltest::GameHarness g(options);
    EXPECT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    burltest::StageDriver d(g);
    d.StartScraping();
    auto* hand = g.h().scene().FindObjectOfType<TutorialHand>(true);
    Picture shot;
    EXPECT_TRUE(Shoot(g, Shot(prefs.empty() ? "fresh" : "returning"), shot));
    if (!hand || !shot.rgba) return -1.0;
    const engine::Rect area = hand->area->rect();
    const engine::Vec2 tip = hand->hand->anchoredPosition();
    const float reach = TutorialHand::kDragReach + hand->hand->rect().width;
    const float x0 = (tip.x - reach) / area.width, x1 = (tip.x + reach) / area.width;
    const float y0 = 1.0f - tip.y / area.height, y1 = y0 + hand->hand->rect().height / area.height;
    engine::Screen::Reset();
    return shot.Share(x0, y0, x1, y1, 255, 245, 224, 20);
}

// The hand is a picture drawn in code: the player sees it over the bark, and only when it is due.
TEST(HudRenderTest, TheHandIsDrawnOverTheBarkForAFreshPlayerOnly) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    const double fresh = SkinInHandBand({});
    const double returning = SkinInHandBand({{TutorialHand::kSeenKey, engine::PrefValue::Int(0b1111)}});
    EXPECT_GT(fresh, 0.05);
    EXPECT_LT(returning, 0.01);
}

}  // namespace
#endif  // BURL_HAVE_GL
