// A quick finger draws lines: the scraper and the spray can lay their marks
// along the way between two frames' touches, never across a lift or a stretch
// off the surface, and a finger held still marks once a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameData.h"
#include "platform/core/Transform.h"
#include "platform/paint/BrushStroke.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {
using burltest::GameHarness;
using burltest::StageDriver;
using engine::Vec2;
using engine::Vec3;

// The mask's texel under texture coordinate uv (rows from the bottom).
const std::uint8_t* TexelAt(const engine::RenderTexture& t, Vec2 uv) {
    const int x = std::clamp(static_cast<int>(std::floor(uv.x * t.width())), 0, t.width() - 1);
    const int y = std::clamp(static_cast<int>(std::floor(uv.y * t.height())), 0, t.height() - 1);
    return t.data() + (static_cast<std::size_t>(y) * t.width() + x) * 4;
}

using TexelTest = std::function<bool(const std::uint8_t*)>;
const TexelTest kScraped = [](const std::uint8_t* p) { return p[0] > engine::PaintableTexture::kScrapedRedAbove; };

// Texture coordinates a texel apart along a..b that fail `marked`: "" when
// none does, else how many and the first.
std::string GapsAlong(const engine::RenderTexture& t, Vec2 a, Vec2 b, const TexelTest& marked) {
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length((b - a) * Vec2(t.width(), t.height())))));
    int gaps = 0;
    Vec2 first{0.0f, 0.0f};
    for (int i = 0; i <= steps; ++i) {
        const Vec2 uv = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        if (marked(TexelAt(t, uv))) continue;
        if (gaps++ == 0) first = uv;
    }
    if (gaps == 0) return "";
    return std::to_string(gaps) + " of " + std::to_string(steps + 1) + " texels unmarked, the first at (" +
           std::to_string(first.x) + ", " + std::to_string(first.y) + ")";
}

// A finger that lands at the first point (its first frame marks nothing), then
// moves through the rest one frame each. Returns the texture coordinates the
// stroke reached on the frames it drew.
std::vector<Vec2> Swipe(GameHarness& g, const std::vector<Vec2>& viewportPoints,
                        const std::function<const engine::BrushStroke&()>& stroke) {
    std::vector<Vec2> reached;
    g.h().TouchDown(viewportPoints.front());
    g.StepFrames(1);
    for (const Vec2& at : viewportPoints) {
        g.h().TouchMove(at);
        g.StepFrames(1);
        if (stroke().drawing()) reached.push_back(stroke().last());
    }
    return reached;
}

// The paint stage as a player meets it on the first level: the colour shop
// that opens before painting is closed by its button, and the paint panel
// flies the first stencil in and picks the first colour.
void PaintAsAPlayer(GameHarness& g, StageDriver& d) {
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    g.StepSeconds(0.5);
    ASSERT_TRUE(g.h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
    PaintManager* p = g.paint();
    ASSERT_TRUE(g.h().RunUntil([p] { return p->CanPaint; }, 8.0));
    g.StepSeconds(0.2);
}

class StrokeScenario : public ::testing::Test {};

TEST_F(StrokeScenario, AFastSwipeAcrossTheBarkScrapesOneUnbrokenBand) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    const float y = s->WoodMinY() + 0.0005f;
    // Five input samples from edge to edge: 0.22 of the bark between two,
    // more than twice the width of one scrape mark.
    std::vector<Vec2> path;
    for (int i = 0; i < 5; ++i) path.push_back(d.AimAt({-0.44f + 0.22f * i, y, 0.02f}, s->scraperOffset));
    const std::vector<Vec2> reached = Swipe(g, path, [s]() -> const engine::BrushStroke& { return s->Stroke(); });

    ASSERT_EQ(reached.size(), 5u);
    EXPECT_GT(std::fabs(reached.back().x - reached.front().x), 0.8f);  // the whole width
    EXPECT_EQ(GapsAlong(*s->Paintable()->current(), reached.front(), reached.back(), kScraped), "");
    // The band is what the stage counts.
    EXPECT_EQ(s->Paintable()->SampledCount(), s->Paintable()->FullRecount());
    EXPECT_GT(s->Paintable()->SampledShare(), 0.05f);

    // Held still, the finger marks once a frame, as it always did.
    g.h().TouchMove(path.back());
    for (int i = 0; i < 3; ++i) {
        g.StepFrames(1);
        EXPECT_TRUE(s->Stroke().drawing());
        EXPECT_EQ(s->Stroke().lastStampCount(), 1);
    }
}

// Two stretches of scraping with a break between them: the ends on either side
// of the break are scraped, the bark between them is not.
struct StrokeBreak {
    const char* name;
    // From the first stretch's end to the second's start, in bark coordinates (x, z).
    std::vector<Vec2> between;
    bool lift;  // the finger leaves the screen in between
};
void PrintTo(const StrokeBreak& c, std::ostream* os) { *os << c.name; }

class StrokeBreakScenario : public ::testing::TestWithParam<StrokeBreak> {};

TEST_P(StrokeBreakScenario, TheBarkBetweenTwoStrokesStaysOn) {
    const StrokeBreak& c = GetParam();
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    const float y = s->WoodMinY() + 0.0005f;
    auto aim = [&](Vec2 xz) { return d.AimAt({xz.x, y, xz.y}, s->scraperOffset); };
    auto stroke = [s]() -> const engine::BrushStroke& { return s->Stroke(); };

    const std::vector<Vec2> first = Swipe(g, {aim({-0.35f, -0.25f}), aim({0.0f, -0.25f}), aim({0.35f, -0.25f})}, stroke);
    ASSERT_FALSE(first.empty());
    const Vec2 end = first.back();
    for (Vec2 xz : c.between) {
        g.h().TouchMove(aim(xz));
        g.StepFrames(1);
        EXPECT_FALSE(s->Stroke().drawing()) << c.name << ": off the bark at " << xz.x << ", " << xz.y;
    }
    std::vector<Vec2> second;
    if (c.lift) {
        g.h().TouchUp(aim({0.35f, -0.25f}));
        g.StepFrames(1);
        EXPECT_FALSE(s->Stroke().drawing());
        second = Swipe(g, {aim({0.35f, 0.25f}), aim({-0.35f, 0.25f})}, stroke);
    } else {
        for (Vec2 xz : {Vec2{0.35f, 0.25f}, Vec2{-0.35f, 0.25f}}) {
            g.h().TouchMove(aim(xz));
            g.StepFrames(1);
            if (s->Stroke().drawing()) second.push_back(s->Stroke().last());
        }
    }
    ASSERT_FALSE(second.empty());
    const Vec2 start = second.front();
    const engine::RenderTexture& mask = *s->Paintable()->current();
    EXPECT_TRUE(kScraped(TexelAt(mask, end))) << c.name;
    EXPECT_TRUE(kScraped(TexelAt(mask, start))) << c.name;
    // Half a bark apart: a joining line would scrape the bark midway.
    ASSERT_GT(glm::length(start - end), 0.4f);
    EXPECT_FALSE(kScraped(TexelAt(mask, (end + start) * 0.5f))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scrape, StrokeBreakScenario,
                         ::testing::Values(StrokeBreak{"lifted and put down again", {}, true},
                                           StrokeBreak{"off the bark and back", {{0.56f, 0.0f}}, false}),
                         [](const ::testing::TestParamInfo<StrokeBreak>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(StrokeScenario, AFastSwipeOverTheStencilSpraysOneUnbrokenLineAndDyeGoesByTime) {
    GameHarness g(burltest::ConsentedLaunch({{"ReduceColorAmount", "100"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    PaintAsAPlayer(g, d);
    PaintManager* p = g.paint();
    ASSERT_EQ(p->SelectedPaletteIndex(), 0);
    ASSERT_EQ(p->SelectedColorIndex(), 0);
    const Vec3 centre = d.StencilCentre();
    const float width = p->layerRenderer->transform().lossyScale().x;  // the stencil is a unit square
    // Three input samples 0.4 of the stencil apart, wider than one spray mark.
    std::vector<Vec2> path;
    for (int i = -1; i <= 1; ++i) path.push_back(d.AimAt(centre + Vec3(0.4f * width * i, 0.0f, 0.0f), p->sprayOffset));
    const std::vector<Vec2> reached = Swipe(g, path, [p]() -> const engine::BrushStroke& { return p->Stroke(); });

    ASSERT_EQ(reached.size(), 3u);
    EXPECT_GT(std::fabs(reached.back().x - reached.front().x), 0.7f);
    // At least half the stamp's own coverage all along the line.
    const int halfCoverage = static_cast<int>(0.5f * p->decalPainter->opacity() * 255.0f);
    const TexelTest sprayed = [halfCoverage](const std::uint8_t* px) { return px[3] >= halfCoverage; };
    const engine::RenderTexture& mask = *p->layerRenderer->GetComponent<engine::PaintableTexture>()->current();
    EXPECT_EQ(GapsAlong(mask, reached.front(), reached.back(), sprayed), "");
    // Three frames of spraying at 100 % a second, however far the finger went.
    EXPECT_NEAR(g.data().colorPaletteData[0].colorData[0].fullness, 1.0f - 3.0f / 60.0f, 1e-4f);
}

TEST_F(StrokeScenario, AFingerHeldThroughALayerChangeStartsAFreshLineOnTheNextStencil) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    PaintManager* p = g.paint();
    ASSERT_GE(p->TotalLayerCount(), 2);
    d.BeginPainting(0, 0);
    ASSERT_TRUE(d.WaitForLayer(0));
    const float width = p->layerRenderer->transform().lossyScale().x;
    d.SprayHold(0.1, {-0.35f * width, 0.0f, 0.0f});
    ASSERT_TRUE(p->Stroke().drawing());
    const Vec2 end = p->Stroke().last();

    // Confirmed with the finger still down; it moves across while the stencil
    // peels and the next one flies in.
    d.ConfirmLayer();
    g.h().TouchMove(d.AimAt(d.StencilCentre() + Vec3(0.35f * width, 0.0f, 0.0f), p->sprayOffset));
    ASSERT_TRUE(d.WaitForLayer(1));  // the first frame on the new stencil sprays
    ASSERT_TRUE(p->Stroke().drawing());
    const Vec2 start = p->Stroke().last();
    ASSERT_GT(glm::length(start - end), 0.5f);

    const engine::RenderTexture& mask = *p->layerRenderer->GetComponent<engine::PaintableTexture>()->current();
    EXPECT_GT(int{TexelAt(mask, start)[3]}, 0);
    EXPECT_EQ(int{TexelAt(mask, (start + end) * 0.5f)[3]}, 0);  // no line from the last stencil's end
    EXPECT_EQ(int{TexelAt(mask, end)[3]}, 0);
}

}  // namespace

namespace {

// The whole surface under the tool can be reached by a finger held the tool's
// offset below it, on a 9:16 phone and on taller ones: every point of a grid
// over the surface (its edges included) is a touch on the screen, off the
// panels, whose ray the stage follows onto the mask.
struct ReachCase {
    const char* name;
    int width, height;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class ReachScenario : public ::testing::TestWithParam<ReachCase> {
protected:
    // Touches each point of a 7 by 7 grid over the unit square `surface` (its
    // local x and z from -0.5 to 0.5, `inset` in from the edges) and returns
    // the texture coordinates the stroke reached, failing for points it missed.
    std::vector<Vec2> TouchGrid(GameHarness& g, StageDriver& d, const engine::Transform& surface, float inset,
                                Vec2 offset, const std::function<const engine::BrushStroke&()>& stroke) {
        std::vector<Vec2> reached;
        for (int i = 0; i < 7; ++i) {
            for (int j = 0; j < 7; ++j) {
                const float lx = -0.5f + inset + (1.0f - 2.0f * inset) * i / 6.0f;
                const float lz = -0.5f + inset + (1.0f - 2.0f * inset) * j / 6.0f;
                const Vec3 world = surface.TransformPoint({lx, 0.0f, lz});
                const Vec2 at = d.AimAt(world, offset);
                g.h().TouchDown(at);
                g.StepFrames(2);  // the first frame of a touch does nothing
                if (stroke().drawing())
                    reached.push_back(stroke().last());
                else
                    ADD_FAILURE() << "no mark for the point (" << lx << ", " << lz << ") touched at (" << at.x << ", "
                                  << at.y << ")";
                g.h().TouchUp(at);
                g.StepFrames(1);
            }
        }
        return reached;
    }
    // The reached coordinates come within `margin` of every edge of the mask.
    static void ExpectEdgesReached(const std::vector<Vec2>& uv, float margin) {
        ASSERT_FALSE(uv.empty());
        float minU = 1, maxU = 0, minV = 1, maxV = 0;
        for (Vec2 p : uv) {
            minU = std::min(minU, p.x), maxU = std::max(maxU, p.x);
            minV = std::min(minV, p.y), maxV = std::max(maxV, p.y);
        }
        EXPECT_LT(minU, margin);
        EXPECT_GT(maxU, 1.0f - margin);
        EXPECT_LT(minV, margin);
        EXPECT_GT(maxV, 1.0f - margin);
    }
    static burltest::GameHarnessOptions OnThisPhone() {
        return burltest::ConsentedLaunchOnScreen(GetParam().width, GetParam().height);
    }
};

TEST_P(ReachScenario, EveryPartOfTheBarkCanBeScraped) {
    GameHarness g(OnThisPhone());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    // A mark centred 0.03 in from an edge scrapes the edge too.
    const std::vector<Vec2> uv = TouchGrid(g, d, s->scrapePaintRenderer->transform(), 0.03f, s->scraperOffset,
                                           [s]() -> const engine::BrushStroke& { return s->Stroke(); });
    ExpectEdgesReached(uv, 0.04f);
}

TEST_P(ReachScenario, EveryPartOfTheStencilCanBeSprayed) {
    GameHarness g(OnThisPhone());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    PaintAsAPlayer(g, d);
    PaintManager* p = g.paint();
    const std::vector<Vec2> uv = TouchGrid(g, d, p->layerRenderer->transform(), 0.02f, p->sprayOffset,
                                           [p]() -> const engine::BrushStroke& { return p->Stroke(); });
    ExpectEdgesReached(uv, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Phones, ReachScenario,
                         ::testing::Values(ReachCase{"NineBySixteen", 1080, 1920}, ReachCase{"NineByNineteenAndAHalf", 1080, 2340},
                                           ReachCase{"NineByTwenty", 1080, 2400}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

}  // namespace
