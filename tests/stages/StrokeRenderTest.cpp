// A quick swipe with the mouse in a real window scrapes one unbroken band of
// bark: the window's mouse events go the same way a phone's touches do, and
// the band shows on the screen without a gap.
#ifdef BURL_HAVE_GL
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderTexture.h"
#include "stages/ScrapeManager.h"
#include "app/WindowRunner.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "support/StageDriver.h"
#include "support/TempDir.h"

namespace {
using engine::Vec2;
using engine::Vec3;

// A mouse event as the window gets it from SDL, at window point p.
void PushMouse(Uint32 type, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(std::lround(p.x));
        e.motion.y = static_cast<Sint32>(std::lround(p.y));
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(p.x));
        e.button.y = static_cast<Sint32>(std::lround(p.y));
    }
    SDL_PushEvent(&e);
}

// Other tests open windows on the same display side by side, and a window that
// loses its focus pauses the game and lifts every finger. This one keeps it.
int KeepFocus(void*, SDL_Event* e) {
    return !(e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

void PushFocusGained() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
}

TEST(StrokeRender, AQuickMouseSwipeInTheWindowScrapesOneUnbrokenBand) {
    if (!burltest::WindowAvailable()) GTEST_SKIP() << "no window";
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    burltest::StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();

    // In the 540 by 960 window the finger sits the tool's offset below the
    // bark's middle row, and sweeps 60 px a frame from one side to the other.
    constexpr float kWindowW = 540.0f, kWindowH = 960.0f, kStep = 60.0f;
    const Vec2 left = g.h().WorldToViewport(s->scrapePaintRenderer->transform().TransformPoint({-0.44f, 0.0f, 0.02f}));
    const Vec2 right = g.h().WorldToViewport(s->scrapePaintRenderer->transform().TransformPoint({0.44f, 0.0f, 0.02f}));
    const float rowY = (1.0f - left.y + s->scraperOffset.y) * kWindowH;  // window y runs down
    const float x0 = left.x * kWindowW, x1 = right.x * kWindowW;
    std::vector<Vec2> path;
    for (float x = x0; x < x1; x += kStep) path.push_back({x, rowY});
    path.push_back({x1, rowY});
    ASSERT_GE(path.size(), 6u);

    // Once the window has taken over (the game's first frames run ahead of
    // it, and nothing may touch SDL then): pressed, moved one sample a frame,
    // released; then the tool and its chips get out of the way before the
    // picture is taken.
    std::vector<Vec2> reached;
    bool live = false;
    int frame = 0;
    const int lastFrame = static_cast<int>(path.size()) + 80;
    burl::WindowRun run;
    run.showsMenu = [] { return true; };  // started right after the first frame shown
    run.onceStarted = [&live] {
        SDL_SetEventFilter(&KeepFocus, nullptr);
        live = true;
    };
    run.shouldStop = [&] {
        if (!live) return false;
        if (s->Stroke().drawing()) reached.push_back(s->Stroke().last());
        const int k = frame++;
        if (k == 0) {
            PushFocusGained();  // in case another window took it before the filter was set
            PushMouse(SDL_MOUSEBUTTONDOWN, path.front());
        }
        if (k >= 1 && k <= static_cast<int>(path.size())) PushMouse(SDL_MOUSEMOTION, path[k - 1]);
        if (k == static_cast<int>(path.size()) + 1) PushMouse(SDL_MOUSEBUTTONUP, path.back());
        return k >= lastFrame;
    };
    burltest::TempDir dir;
    const std::filesystem::path shot = dir.path / "swipe.png";
    run.screenshotPath = shot.string();
    const int rc = burl::RunInWindow(g.h().engine(), run);
    SDL_SetEventFilter(nullptr, nullptr);
    if (rc == burl::kWindowUnavailable) GTEST_SKIP() << "the display refused a window";
    ASSERT_EQ(rc, burl::kWindowRunDone);

    // The mask: every texel from the first mark to the last is scraped.
    ASSERT_GE(reached.size(), path.size() - 1);
    const engine::RenderTexture& mask = *s->Paintable()->current();
    const Vec2 a = reached.front(), b = reached.back();
    EXPECT_GT(std::fabs(b.x - a.x), 0.8f);
    int unscraped = 0;
    const int steps = static_cast<int>(std::ceil(glm::length(b - a) * mask.width()));
    for (int i = 0; i <= steps; ++i) {
        const Vec2 uv = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        const int x = std::min(mask.width() - 1, static_cast<int>(uv.x * mask.width()));
        const int y = std::min(mask.height() - 1, static_cast<int>(uv.y * mask.height()));
        unscraped += mask.data()[(static_cast<std::size_t>(y) * mask.width() + x) * 4] <=
                     engine::PaintableTexture::kScrapedRedAbove;
    }
    EXPECT_EQ(unscraped, 0) << "of " << steps + 1 << " texels along the swipe";

    // The picture: along the row the tool went, the light wood shows from the
    // first sample to the last, with dark bark above and below the band.
    struct {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
    } read;
    ASSERT_TRUE(engine::ReadPng(shot.string(), read.w, read.h, read.rgba));
    const int toolRow = static_cast<int>(std::lround((1.0f - left.y) * read.h));
    auto brightness = [&](int x, int y) {
        const std::uint8_t* p = read.rgba.data() + (static_cast<std::size_t>(y) * read.w + x) * 4;
        return (p[0] + p[1] + p[2]) / 3;
    };
    int dark = 0;
    std::string dump;
    for (int x = static_cast<int>(x0 / kWindowW * read.w); x <= static_cast<int>(x1 / kWindowW * read.w); ++x)
        if (brightness(x, toolRow) < 140) ++dark, dump += std::to_string(x) + " ";
    EXPECT_EQ(dark, 0) << "bark shows through the band at x = " << dump;
    // A band, not a bare board: 40 px above and below it the bark is still on.
    int offBand = 0, offBandDark = 0;
    for (int row : {toolRow - 40, toolRow + 40})
        for (int x = static_cast<int>(x0 / kWindowW * read.w); x <= static_cast<int>(x1 / kWindowW * read.w); ++x, ++offBand)
            offBandDark += brightness(x, row) < 140;
    EXPECT_GT(offBandDark, offBand * 9 / 10);
}

}  // namespace
#endif  // BURL_HAVE_GL
