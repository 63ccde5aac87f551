#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/input/Screen.h"
#include "platform/storage/PrefValue.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "game/GameSprites.h"
#include "platform/core/GameObject.h"
#include "platform/spline/SplineFollower.h"
#include "stages/CutManager.h"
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

// The stage display's card as the player sees it over each craft stage, held
// against reference pictures in tests/app/reference/ (drawn again with
// BURL_UPDATE_REFERENCES=1 after a change to its look).
class HudLookRender : public burltest::GameOnScreenTest {
protected:
    void SetUp() override {
        GameOnScreenTest::SetUp();
        if (g_) d_ = std::make_unique<burltest::StageDriver>(*g_);
    }
    void TearDown() override {
        d_.reset();
        GameOnScreenTest::TearDown();
    }
    // Draws a few frames and reads back the card's box on the screen.
    burltest::ScreenBlock Card() {
        DrawFrames(2);
        const int w = window_->drawableWidth(), h = window_->drawableHeight();
        engine::GameObject* card = g_->h().Find("Canvas/StageHud/Card");
        EXPECT_TRUE(card && card->activeInHierarchy()) << "the stage display is not shown";
        if (!card) return {};
        const engine::Rect r = card->GetComponent<engine::RectTransform>()->ScreenRect();
        const int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
        return burltest::ReadScreenBlock(x, y, static_cast<int>(std::ceil(r.xMax())) - x,
                                         static_cast<int>(std::ceil(r.yMax())) - y, w, h);
    }
    std::string Progress() const {
        return g_->h().Find("Canvas/StageHud/Card/Progress/Text")->GetComponent<engine::Text>()->text();
    }
    // The cut button's path stands at `share` of its way round the piece.
    void CutAt(double share) {
        g_->cut()->SPfollower->SetPercent(share);
        g_->h().StepFrames(1);
    }

    std::unique_ptr<burltest::StageDriver> d_;
};


// How two shots of the card differ, by the measures the reference comparison uses.
struct Apart {
    double mean = 0;  // per colour channel
    double farShare = 0;
};
Apart Compare(const burltest::ScreenBlock& a, const burltest::ScreenBlock& b, const burltest::ReferenceTolerance& t) {
    Apart apart;
    const std::size_t n = std::min(a.rgba.size(), b.rgba.size()) / 4;
    for (std::size_t p = 0; p < n; ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(a.rgba[p * 4 + c] - b.rgba[p * 4 + c]);
            apart.mean += d;
            worst = std::max(worst, d);
        }
        apart.farShare += worst > t.far;
    }
    apart.mean /= std::max<std::size_t>(1, n) * 3.0;
    apart.farShare /= static_cast<double>(std::max<std::size_t>(1, n));
    return apart;
}

// The card is small and mostly words: one changed digit is under half a percent
// of its pixels, so it is held closer than the widgets are.
const burltest::ReferenceTolerance kCardTolerance{.meanDifference = 0.3, .farShare = 0.001};

TEST_F(HudLookRender, TheCardOverEachStageMatchesItsReference) {
    d_->StartScraping();
    ASSERT_EQ(Progress(), "Bark scraped: 0%");
    burltest::ExpectLikeReference(Card(), "hud-scrape", kCardTolerance);

    ASSERT_TRUE(d_->SkipTo(GameState::Cut));
    ASSERT_TRUE(d_->WaitUntilCutAllowed());
    g_->StepSeconds(0.5);
    CutAt(0.37);
    ASSERT_EQ(Progress(), "Cut: 37%");
    const burltest::ScreenBlock cut = Card();
    burltest::ExpectLikeReference(cut, "hud-cut", kCardTolerance);
    // One more percent is a change the comparison sees: the mean difference
    // over the card is well past what the reference allows.
    CutAt(0.38);
    ASSERT_EQ(Progress(), "Cut: 38%");
    const Apart apart = Compare(cut, Card(), kCardTolerance);
    EXPECT_TRUE(apart.mean > kCardTolerance.meanDifference || apart.farShare > kCardTolerance.farShare)
        << "a changed percent passes for the reference";

    ASSERT_TRUE(d_->SkipTo(GameState::Paint));
    d_->BeginPainting();
    ASSERT_TRUE(d_->WaitForLayer(0));
    g_->StepSeconds(0.5);
    ASSERT_EQ(Progress().rfind("Layer 1 of ", 0), 0u) << Progress();
    burltest::ExpectLikeReference(Card(), "hud-paint", kCardTolerance);
}

}  // namespace
#endif  // BURL_HAVE_GL
